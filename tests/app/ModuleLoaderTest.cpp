// The audio module as the program loads it: found beside the program, and a damaged copy refused before the
// dynamic loader could crash on it.

#include "app/module/ModuleLoader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(AudioModule, LoadsFromBesideTheProgramWithEveryEntry)
{
    std::string reason;
    const AudioModuleEntries* module = LoadAudioModule(reason);
    ASSERT_NE(module, nullptr) << reason << " (" << AudioModulePath().toStdString() << ")";
    EXPECT_NE(module->openSynth, nullptr);
    EXPECT_NE(module->listPorts, nullptr);
    EXPECT_NE(module->newGuitarListening, nullptr);
}

TEST(AudioModule, ACopyCutShortIsRefusedWithItsReason)
{
    QFile original(AudioModulePath());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    const QTemporaryDir dir;
    const struct {
        const char* name;
        qsizetype size;
        bool whole;
    } cases[] = {
        {"the whole module", bytes.size(), true}, {"the last byte missing", bytes.size() - 1, false},
        {"cut in half", bytes.size() / 2, false}, {"only its headers", 4096, false},
        {"only the ELF header", 64, false},
    };
    for (const auto& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        QFile copy(path);
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(bytes.left(c.size));
        copy.close();
        QString reason;
        EXPECT_EQ(ElfFileIsWhole(path, reason), c.whole) << c.name;
        EXPECT_EQ(reason.contains(QStringLiteral("cut short")), !c.whole) << c.name << ": " << reason.toStdString();
    }
    // What is not an ELF file is the platform loader's to judge.
    const QString text = dir.filePath(QStringLiteral("text"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library");
    file.close();
    QString reason;
    EXPECT_TRUE(ElfFileIsWhole(text, reason));
}

} // namespace
