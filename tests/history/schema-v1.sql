-- A practice history as the first schema wrote it, with two records. Later versions must read it.
PRAGMA user_version = 1;
CREATE TABLE chords (
 id INTEGER PRIMARY KEY,
 shown_at INTEGER NOT NULL,
 root TEXT NOT NULL,
 flavor INTEGER NOT NULL,
 string_set INTEGER NOT NULL,
 inversion INTEGER NOT NULL,
 guess_seconds INTEGER NOT NULL,
 hint_seconds INTEGER NOT NULL,
 result INTEGER NOT NULL,
 find_ms INTEGER
);
CREATE INDEX chords_by_shape ON chords (flavor, string_set, inversion);
INSERT INTO chords VALUES (1, 1765900000000, 'Eb', 2, 1, 3, 5, 1, 1, 2150);
INSERT INTO chords VALUES (2, 1765900009000, 'F#', 0, 0, 0, 5, 1, 0, NULL);
