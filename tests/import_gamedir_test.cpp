/*
 * Checks how the game folder is found, from reading a single registry value up to the full search.
 * FakePrefix builds a small Wine prefix on disk, with drive links, a registry file and game
 * folders, and most tests point WINEPREFIX at it before calling findGameDirectory(). Between them
 * the tests fix the order of the sources: an explicit folder beats the registry, and the usual
 * install folders serve when the registry leads nowhere. Steam's library list is tested with a
 * home folder of its own. The environment is shared by the whole process, so init() clears
 * WINEPREFIX before each test.
 */
#include "import/GameDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A Wine prefix as wineboot leaves it: dosdevices links and the hives.
struct FakePrefix {
    QTemporaryDir dir;
    QString path() const { return dir.path(); }
    FakePrefix()
    {
        // The folders must exist before the links are made. The c: link is relative to dosdevices,
        // so ../drive_c leads to the prefix's own drive_c.
        QDir(dir.path()).mkpath(QStringLiteral("drive_c/windows"));
        QDir(dir.path()).mkpath(QStringLiteral("dosdevices"));
        QFile::link(QStringLiteral("../drive_c"), dir.path() + QStringLiteral("/dosdevices/c:"));
        QFile::link(QStringLiteral("/"), dir.path() + QStringLiteral("/dosdevices/z:"));
    }
    // Puts the header of a registry file in front of the given keys. Each call replaces the whole
    // file, so a test passes all its keys at once.
    void systemReg(const QByteArray &body) const
    {
        writeBytes(
            dir.path() + QStringLiteral("/system.reg"),
            "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n" +
                body);
    }
    // Makes a folder count as a game folder by putting the main archive in it. The mixed-case name
    // means the search has to ignore case, and four bytes are enough because the archive is not
    // read here. The path is relative to the prefix, not to drive_c.
    QString game(const QString &relative) const
    {
        const QString folder = dir.path() + QLatin1Char('/') + relative;
        writeBytes(folder + QStringLiteral("/TotalA1.HPI"), "HAPI");
        return folder;
    }
};

// Backslashes are escaped twice, once for C++ and once for the registry file: four here are two in
// the file and one in the key or path. The folder read from this is C:\CAVEDOG\TOTALA.
const QByteArray kCavedog32 =
    "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Total Annihilation] "
    "1700000000\n#time=1da1b2c3d4e5f60\n\"DisplayName\"=\"Total Annihilation\"\n"
    "\"Dir\"=\"C:\\\\CAVEDOG\\\\TOTALA\"\n\n";

} // namespace

class ImportGameDirTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { qunsetenv("WINEPREFIX"); }
    void registryValues_data();
    void registryValues();
    void cavedogKeyCaseBlindPath();
    void wow6432NodeFirstAndGogTrailingSeparator();
    void remappedDrive();
    void registryFolderMissingFallsBackToUsualFolders();
    void explicitFolderWins();
    void steamLibrary();
    void nothingFound();
};

void ImportGameDirTest::registryValues_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("value");
    // The rows append their values directly to this key, so it has to end with a line break.
    const QByteArray head = "[Software\\\\GOG.com\\\\GOGTOTALANNIHILATION] 1700000000\n#time=1\n";
    QTest::newRow("plain") << head + "\"PATH\"=\"C:\\\\GOG Games\\\\TA\"\n"
                           << "Software\\GOG.com\\GOGTOTALANNIHILATION"
                           << "PATH" << true << "C:\\GOG Games\\TA";
    QTest::newRow("names without case") << head + "\"path\"=\"x\"\n"
                                        << "SOFTWARE\\gog.com\\gogtotalannihilation"
                                        << "Path" << true << "x";
    // The \x escape takes exactly four digits here: \x00e9d is the character U+00E9 followed by
    // the letter d, not one longer number.
    QTest::newRow("escapes") << head + "\"PATH\"=\"a\\\"b\\tc\\x00e9d\\x4e2d\"\n"
                             << "Software\\GOG.com\\GOGTOTALANNIHILATION"
                             << "PATH" << true << QString::fromUtf8("a\"b\tc\u00e9d\u4e2d");
    // An expandable string carries a type prefix before the quotes and must be read like a plain
    // one.
    QTest::newRow("expand string") << head + "\"PATH\"=str(2):\"C:\\\\TA\"\n"
                                   << "Software\\GOG.com\\GOGTOTALANNIHILATION"
                                   << "PATH" << true << "C:\\TA";
    QTest::newRow("dword is no folder") << head + "\"PATH\"=dword:00000001\n"
                                        << "Software\\GOG.com\\GOGTOTALANNIHILATION"
                                        << "PATH" << false << "";
    // Key names must match as a whole: Software\Other is present, but the search is for
    // Software\Other2.
    QTest::newRow("other key") << head + "\n[Software\\\\Other] 1\n\"PATH\"=\"no\"\n"
                               << "Software\\Other2"
                               << "PATH" << false << "";
    // The search for a value has to stop at the next key header, or a folder belonging to another
    // program could be returned.
    QTest::newRow("value of the next key not taken")
        << head + "\"X\"=\"1\"\n[Software\\\\Next] 1\n\"PATH\"=\"no\"\n"
        << "Software\\GOG.com\\GOGTOTALANNIHILATION"
        << "PATH" << false << "";
    QTest::newRow("default value") << head + "@=\"def\"\n"
                                   << "Software\\GOG.com\\GOGTOTALANNIHILATION"
                                   << "" << true << "def";
    // The replacement also touches the line break that already had a carriage return, so the value
    // line ends in two of them and must still give v.
    QTest::newRow("crlf") << QByteArray(head + "\"PATH\"=\"v\"\r\n").replace("\n", "\r\n")
                          << "Software\\GOG.com\\GOGTOTALANNIHILATION"
                          << "PATH" << true << "v";
}

void ImportGameDirTest::registryValues()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, key);
    QFETCH(QString, name);
    QFETCH(bool, found);
    QFETCH(QString, value);
    QString got;
    QCOMPARE(wineRegistryValue(text, key, name, &got), found);
    // The value is compared only for rows that expect one; for the rest the return value is the
    // whole check.
    if (found)
        QCOMPARE(got, value);
}

void ImportGameDirTest::cavedogKeyCaseBlindPath()
{
    FakePrefix prefix;
    prefix.systemReg(kCavedog32);
    // The registry spells the path in capitals, while the folder on disk is Cavedog/TotalA. The
    // result must carry the spelling on disk, or it could not be opened on a case-sensitive file
    // system.
    const QString game = prefix.game(QStringLiteral("drive_c/Cavedog/TotalA"));
    qputenv("WINEPREFIX", prefix.path().toLocal8Bit());
    const QString found = findGameDirectory();
    QCOMPARE(QFileInfo(found).canonicalFilePath(), QFileInfo(game).canonicalFilePath());
    QVERIFY(found.endsWith(QStringLiteral("/drive_c/Cavedog/TotalA")));
}

void ImportGameDirTest::wow6432NodeFirstAndGogTrailingSeparator()
{
    FakePrefix prefix;
    const QString gog =
        prefix.game(QStringLiteral("drive_c/GOG Games/Total Annihilation - Commander Pack"));
    // The folder of the losing key exists too, so the result depends on the order of the keys and
    // not on a missing folder. The Wow6432Node key wins although it comes second in the file.
    prefix.game(QStringLiteral("drive_c/CAVEDOG/TOTALA"));
    prefix.systemReg(
        kCavedog32 +
        "[Software\\\\Wow6432Node\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\"
        "Total Annihilation] 1700000000\n"
        "\"Dir\"=\"C:\\\\GOG Games\\\\Total Annihilation - Commander Pack\\\\\"\n");
    qputenv("WINEPREFIX", prefix.path().toLocal8Bit());
    QCOMPARE(findGameDirectory(), QFileInfo(gog).canonicalFilePath());
}

void ImportGameDirTest::remappedDrive()
{
    FakePrefix prefix;
    QTemporaryDir cd;
    writeBytes(cd.path() + QStringLiteral("/TA/totala1.hpi"), "HAPI");
    // Drive D: leads outside the prefix, so the path has to be resolved through the dosdevices
    // link and not by assuming a drive_d folder.
    QVERIFY(QFile::link(cd.path(), prefix.path() + QStringLiteral("/dosdevices/d:")));
    prefix.systemReg("[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\"
                     "Steam App 298030] 1\n\"InstallLocation\"=\"\\\\\\\\?\\\\D:\\\\ta\"\n");
    QCOMPARE(windowsPathInPrefix(prefix.path(), QStringLiteral("D:\\ta")),
             QFileInfo(cd.path()).canonicalFilePath() + QStringLiteral("/TA"));
    // An unlinked drive, a network share and a missing folder each give an empty string, not a
    // guessed path.
    QCOMPARE(windowsPathInPrefix(prefix.path(), QStringLiteral("E:\\ta")), QString());
    QCOMPARE(windowsPathInPrefix(prefix.path(), QStringLiteral("\\\\server\\share")), QString());
    QCOMPARE(windowsPathInPrefix(prefix.path(), QStringLiteral("D:\\nothere")), QString());
    QCOMPARE(registryGameDirectory(prefix.path()),
             QFileInfo(cd.path()).canonicalFilePath() + QStringLiteral("/TA"));
}

void ImportGameDirTest::registryFolderMissingFallsBackToUsualFolders()
{
    FakePrefix prefix;
    prefix.systemReg(kCavedog32); // names a folder that is not there
    const QString steam = prefix.game(
        QStringLiteral("drive_c/Program Files (x86)/Steam/steamapps/common/Total Annihilation"));
    qputenv("WINEPREFIX", prefix.path().toLocal8Bit());
    QCOMPARE(QFileInfo(findGameDirectory()).canonicalFilePath(),
             QFileInfo(steam).canonicalFilePath());
}

void ImportGameDirTest::explicitFolderWins()
{
    FakePrefix prefix;
    prefix.systemReg(kCavedog32);
    prefix.game(QStringLiteral("drive_c/CAVEDOG/TOTALA"));
    qputenv("WINEPREFIX", prefix.path().toLocal8Bit());
    QTemporaryDir mine;
    // The chosen folder is empty, so it is taken without looking for game archives, even though
    // the registry names a real game folder. Only the trailing slash is cleaned off.
    QCOMPARE(findGameDirectory(mine.path() + QStringLiteral("/")), QDir::cleanPath(mine.path()));
}

void ImportGameDirTest::steamLibrary()
{
    qputenv("WINEPREFIX", QByteArray("/nonexistent-prefix"));
    // A home of our own, so no real Steam set-up is read or touched.
    QTemporaryDir home;
    const QByteArray realHome = qgetenv("HOME");
    // QDir::homePath() follows HOME, so this must come before the Steam path below is formed.
    qputenv("HOME", home.path().toLocal8Bit());
    QTemporaryDir library;
    const QString game = library.path() + QStringLiteral("/steamapps/common/Total Annihilation");
    QVERIFY(writeBytes(game + QStringLiteral("/totala1.hpi"), "HAPI"));
    const QString steam = QDir::homePath() + QStringLiteral("/.local/share/Steam");
    const QString vdf = steam + QStringLiteral("/steamapps/libraryfolders.vdf");
    // The first library is Steam's own folder, which has no game, so the search has to go on to
    // the second entry.
    QVERIFY(writeBytes(vdf, "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" +
                                steam.toUtf8() + "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" +
                                library.path().toUtf8() + "\"\n\t}\n}\n"));
    const QString found = findGameDirectory();
    // Restored before the comparison, because a failing QCOMPARE returns from the function at
    // once.
    qputenv("HOME", realHome);
    QCOMPARE(found, game);
}

// Covers a prefix whose registry has a Dir value under an unrelated key, and then a prefix path
// that does not exist. Both give an empty string.
void ImportGameDirTest::nothingFound()
{
    FakePrefix prefix;
    prefix.systemReg("[Software\\\\Other] 1\n\"Dir\"=\"C:\\\\x\"\n");
    qputenv("WINEPREFIX", prefix.path().toLocal8Bit());
    QCOMPARE(findGameDirectory(), QString());
    qputenv("WINEPREFIX", (prefix.path() + QStringLiteral("/missing")).toLocal8Bit());
    QCOMPARE(findGameDirectory(), QString());
}

QTEST_GUILESS_MAIN(ImportGameDirTest)
#include "import_gamedir_test.moc"
