#pragma once

#include <QString>

#include <string>

// The settings file on disk. Only a regular file (or a symlink to one) of a sane size is read, and the text is
// written back in the encoding it was read in (UTF-8 with or without a BOM, UTF-16 with a BOM, or plain bytes).
// A file that cannot be understood is copied aside before the first save replaces it. Each refusal is one line
// on standard error; nothing here asks the user.
class ProfileFile {
public:
    explicit ProfileFile(QString path);

    // The file's text in UTF-8 (or its plain bytes); empty when it is missing or not to be read.
    std::string Read();
    // Replaces the file in one step; false when it is not a file to write or the write failed.
    bool Write(const std::string& text);

private:
    enum class Encoding { Plain, Utf8WithBom, Utf16LE, Utf16BE };
    enum class Kind { Missing, Regular, Other };

    Kind KindOfPath() const;
    bool KeepDamagedCopy();

    QString path;
    Encoding encoding = Encoding::Plain;
    bool damaged = false; // what was read is not all of what the file holds
};
