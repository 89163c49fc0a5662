-- Template of the media library database. The build turns this text into
-- Trovanel.db; the program copies that file for a new user and never creates
-- tables itself, so every table it touches is declared here.
--
-- Raising the schema: add the change below, add one Upgrades row per statement
-- (Version = the new version, ExecScript = one statement) so that existing
-- libraries catch up, and set DBVersion in System to the new version.
--
-- Row ids never come back after a delete (AUTOINCREMENT): album members and
-- movie frames refer to media rows by id, and a reused id would quietly point
-- them at another file.

BEGIN TRANSACTION;

-- Photos. Positions of 361 mean "no position"; a photo is added without a
-- rating and starts at the program's default of three stars.
CREATE TABLE PICTURES (
    PictureID         INTEGER PRIMARY KEY AUTOINCREMENT,
    PictureFilePath   TEXT,
    PictureDateYear   INTEGER,
    PictureDateMonth  INTEGER,   -- 0 = January
    PictureDateDay    INTEGER,
    FileSize          INTEGER,
    PictureDate       TEXT,      -- %Y-%m-%d %H:%M:%S, local time
    Title             TEXT,
    Description       TEXT,
    Keywords          TEXT,
    Longitude         REAL    DEFAULT 361.0,
    Latitude          REAL    DEFAULT 361.0,
    Rating            INTEGER DEFAULT 3,
    PictureDateAdded  TEXT    DEFAULT CURRENT_TIMESTAMP
);
CREATE INDEX PicturesByPath ON PICTURES (PictureFilePath);

-- Videos. The date added is never written by the program and is read back as
-- local time. Thumbnail holds raw RGB pixels, TNWidth x TNHeight x 3 bytes.
CREATE TABLE VIDEOS (
    VideoID         INTEGER PRIMARY KEY AUTOINCREMENT,
    VideoFilePath   TEXT,
    VideoDateAdded  TEXT    DEFAULT (strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime')),
    FileSize        INTEGER,
    Rating          INTEGER DEFAULT 3,
    Width           INTEGER,
    Height          INTEGER,
    Duration        INTEGER,   -- seconds
    fps             INTEGER,
    Bitrate         INTEGER,
    CodecVideo      TEXT,
    CodecAudio      TEXT,
    Title           TEXT,
    Description     TEXT,
    Keywords        TEXT,
    TNWidth         INTEGER DEFAULT 0,
    TNHeight        INTEGER DEFAULT 0,
    Genres          TEXT,
    Directors       TEXT,
    Producers       TEXT,
    "Cast"          TEXT,
    Chapters        TEXT,
    Date            TEXT,
    MPAA            TEXT,
    NumDiscs        INTEGER DEFAULT 0,
    AMGCleaned      INTEGER DEFAULT 0,   -- 1 = tags cleaned
    Thumbnail       BLOB
);
CREATE INDEX VideosByPath ON VIDEOS (VideoFilePath);

-- Songs, with their tags as last saved. Year is text on purpose.
CREATE TABLE MUSIC (
    SongID        INTEGER PRIMARY KEY AUTOINCREMENT,
    SongFilePath  TEXT,
    FileSize      INTEGER,
    Rating        INTEGER DEFAULT 3,
    Duration      INTEGER,   -- seconds
    Bitrate       INTEGER,   -- kbit/s
    Title         TEXT,
    Album         TEXT,
    Artist        TEXT,
    Genre         TEXT,
    Track         INTEGER,
    Composer      TEXT,
    Year          TEXT,
    Comment       TEXT,
    AlbumArtist   TEXT
);
CREATE INDEX MusicByPath ON MUSIC (SongFilePath);

-- Photo albums, video albums and playlists: a master table naming each group
-- and a member table linking it to media row ids. Members are listed in the
-- order they were added, so the member index is on the group id alone (its
-- entries stay in row order within a group).
CREATE TABLE AlbumMaster (
    AlbumID    INTEGER PRIMARY KEY AUTOINCREMENT,
    AlbumName  TEXT
);
CREATE TABLE Album (
    AlbumID    INTEGER,
    ContentID  INTEGER   -- PICTURES.PictureID
);
CREATE INDEX AlbumByGroup ON Album (AlbumID);
CREATE INDEX AlbumByContent ON Album (ContentID);

CREATE TABLE VideoAlbumMaster (
    AlbumID    INTEGER PRIMARY KEY AUTOINCREMENT,
    AlbumName  TEXT
);
CREATE TABLE VideoAlbum (
    AlbumID    INTEGER,
    ContentID  INTEGER   -- VIDEOS.VideoID
);
CREATE INDEX VideoAlbumByGroup ON VideoAlbum (AlbumID);
CREATE INDEX VideoAlbumByContent ON VideoAlbum (ContentID);

CREATE TABLE PlaylistMaster (
    AlbumID    INTEGER PRIMARY KEY AUTOINCREMENT,
    AlbumName  TEXT
);
CREATE TABLE Playlist (
    AlbumID    INTEGER,
    ContentID  INTEGER   -- MUSIC.SongID
);
CREATE INDEX PlaylistByGroup ON Playlist (AlbumID);
CREATE INDEX PlaylistByContent ON Playlist (ContentID);

-- Layout of the music grid, one row per column type and node kind. Empty
-- until the user changes a layout: the grid has its own defaults.
CREATE TABLE MusicColumns (
    ColType   INTEGER,
    NodeType  INTEGER,   -- node kind bits
    Size      INTEGER,   -- pixels
    ColOrder  INTEGER,
    Visible   INTEGER DEFAULT 1
);

-- Cover image saved for an album; Name is the album key in lower case.
CREATE TABLE MusicAlbumCovers (
    Name   TEXT,
    Image  TEXT
);

-- Picture shown for a genre; Name is the genre in lower case. A genre with no
-- row uses a picture named after itself, so rows are needed only where genres
-- share a picture: the common tag genres below borrow the picture of the
-- standard genre they belong to.
CREATE TABLE MusicGenre (
    Name   TEXT,
    Image  TEXT
);
INSERT INTO MusicGenre (Name, Image) VALUES
    ('pop', 'pop_rock'),
    ('rock', 'pop_rock'),
    ('pop-rock', 'pop_rock'),
    ('pop rock', 'pop_rock'),
    ('rock & roll', 'pop_rock'),
    ('hard rock', 'pop_rock'),
    ('alternative', 'pop_rock'),
    ('alternative rock', 'pop_rock'),
    ('indie', 'pop_rock'),
    ('metal', 'pop_rock'),
    ('heavy metal', 'pop_rock'),
    ('punk', 'pop_rock'),
    ('grunge', 'pop_rock'),
    ('hip-hop', 'rap'),
    ('hip hop', 'rap'),
    ('r&b', 'r & b'),
    ('rnb', 'r & b'),
    ('soul', 'r & b'),
    ('funk', 'r & b'),
    ('rhythm and blues', 'r & b'),
    ('soundtrack', 'stage & screen'),
    ('showtunes', 'stage & screen'),
    ('musical', 'stage & screen'),
    ('comedy', 'comedy_spoken'),
    ('spoken word', 'comedy_spoken'),
    ('speech', 'comedy_spoken'),
    ('audiobook', 'comedy_spoken'),
    ('dance', 'electronic'),
    ('techno', 'electronic'),
    ('house', 'electronic'),
    ('trance', 'electronic'),
    ('electronica', 'electronic'),
    ('ambient', 'new age'),
    ('gospel', 'religious'),
    ('christian', 'religious'),
    ('world', 'international'),
    ('world music', 'international'),
    ('christmas', 'holiday'),
    ('children', 'children''s'),
    ('kids', 'children''s'),
    ('classic', 'classical'),
    ('opera', 'classical'),
    ('avantgarde', 'avant-garde'),
    ('avant garde', 'avant-garde'),
    ('bluegrass', 'country'),
    ('folk-rock', 'folk'),
    ('acid jazz', 'jazz'),
    ('swing', 'jazz'),
    ('salsa', 'latin'),
    ('dancehall', 'reggae'),
    ('ska', 'reggae');
CREATE INDEX MusicAlbumCoversByName ON MusicAlbumCovers (Name);
CREATE INDEX MusicGenreByName ON MusicGenre (Name);

-- Album and track titles the user typed for audio CDs the online lookup did
-- not know, keyed by the disc's identifier. TrackNo counts from 0.
CREATE TABLE UnknownCD (
    CdID      TEXT,
    Album     TEXT,
    Artist    TEXT,
    Composer  TEXT,
    Year      TEXT,
    Genre     TEXT
);
CREATE INDEX UnknownCDById ON UnknownCD (CdID);

CREATE TABLE UnknownCDSongs (
    CdID      TEXT,
    TrackNo   INTEGER,
    Title     TEXT,
    Artist    TEXT,
    Composer  TEXT
);
CREATE INDEX UnknownCDSongsByTrack ON UnknownCDSongs (CdID, TrackNo);

-- Movie projects and their items in movie order. The defaults are those of a
-- new project. Frames are read back without ORDER BY and must come in the
-- order they were written, so their index is on the project alone.
CREATE TABLE MMProjects (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    Name          TEXT,
    DimensionX    INTEGER DEFAULT 640,
    DimensionY    INTEGER DEFAULT 480,
    BGColor       TEXT    DEFAULT 'green',
    TextColor     TEXT    DEFAULT 'cyan',
    MusicFile     TEXT    DEFAULT '',
    MusicVolume   INTEGER DEFAULT 70,   -- 0 to 100
    OverlayText   TEXT    DEFAULT '',
    FontName      TEXT    DEFAULT '',
    FontStyle     INTEGER DEFAULT 0,    -- bit 0 bold, bit 1 italic
    FontSize      INTEGER DEFAULT 12,   -- points
    TextAligment  INTEGER DEFAULT 0     -- 0 left, 1 centred, 2 right
);

CREATE TABLE MMFrames (
    ProjectID     INTEGER,
    Position      INTEGER,
    Type          INTEGER,   -- 1 photo, 2 video, 3 text, 4 transition
    Properties    TEXT,      -- the item's XML
    UniqueItemID  INTEGER DEFAULT 0   -- PICTURES or VIDEOS row id, 0 for others
);
CREATE INDEX MMFramesByProject ON MMFrames (ProjectID);

-- Schema version of this file: exactly one row. FirstImportDone turns 1 once
-- the import of a new library's first start has run to its end; a library
-- from before it had that import long ago.
CREATE TABLE System (
    DBVersion        INTEGER,
    FirstImportDone  INTEGER NOT NULL DEFAULT 1
);
INSERT INTO System (DBVersion, FirstImportDone) VALUES (2, 0);

-- Steps that bring an older library up to this version, one statement per
-- row, run in Version order for every Version above the library's own.
CREATE TABLE Upgrades (
    Version     INTEGER,
    ExecScript  TEXT
);
INSERT INTO Upgrades (Version, ExecScript)
    VALUES (2, 'ALTER TABLE System ADD COLUMN FirstImportDone INTEGER NOT NULL DEFAULT 1');

COMMIT;
