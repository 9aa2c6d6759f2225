// Memory of every file reader against its input: each reader runs once in a
// child process on a file of hostile shape (one byte repeated, or the
// shortest lines of its kind) and on a file of ordinary shape; the figure
// is the child's peak resident memory above its start, in times the input.
// Usage: readers_memory_bench [MiB]   (input size, default 48)
#include "ReferenceReaders.h"
#include "TextLookups.h"

#include "core/Definitions.h"
#include "core/Progress.h"
#include "imaging/PcxDecoder.h"
#include "import/GameDirectory.h"
#include "import/UnitLoader.h"
#include "profiles/AiProfileReader.h"
#include "profiles/BuildSet.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A field of /proc/self/status in KiB.
long statusKiB(const char *field)
{
    // A line looks like "VmRSS:", blanks, "1234 kB". The test for ':' right after the name rules
    // out longer names that begin the same way, and atol skips the blanks and stops before the
    // unit, giving 1234. The result is -1 if the file cannot be opened or has no such field.
    FILE *f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long value = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':')
            value = std::atol(line + n + 1);
    std::fclose(f);
    return value;
}

// The peak memory the reader adds, in KiB, measured in a child.
long peakKiB(const std::function<void()> &reader)
{
    // VmHWM is a high-water mark that does not fall when memory is freed, so readers sharing one
    // process would hide each other's peaks. Each call therefore forks a new child, which sends
    // its figure back through this pipe.
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The child starts with the parent's memory, which is subtracted: a start of 20480 KiB and
        // a peak of 118784 KiB give 98304 KiB, or 96 MiB, which is 2.00 times a 48 MiB input.
        const long start = statusKiB("VmRSS");
        reader();
        const long peak = statusKiB("VmHWM") - start;
        // Leaving by _exit afterwards skips the flush of stdio buffers inherited from the parent;
        // otherwise table rows still waiting there could be printed twice.
        const ssize_t w = ::write(fds[1], &peak, sizeof peak);
        ::_exit(w == sizeof peak ? 0 : 1);
    }
    ::close(fds[1]);
    long peak = -1;
    // A child that dies before writing leaves the pipe at end of file, so read returns 0 and the
    // result is -1. That works only because the parent has closed its own write end; with it open,
    // read would wait forever.
    if (::read(fds[0], &peak, sizeof peak) != sizeof peak)
        peak = -1;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return peak;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // A failure is only reported; the caller carries on with the case.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Lines repeated to about size bytes.
QByteArray repeated(const QByteArray &line, qsizetype size)
{
    QByteArray out;
    // The last line may run past size, so room for one more line avoids a reallocation: "[x]\n"
    // repeated to 10 bytes gives 12. An empty line would never end the loop.
    out.reserve(size + line.size());
    while (out.size() < size)
        out += line;
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The shift turns MiB into bytes: 48 becomes 50331648.
    const qsizetype size = qsizetype(argc > 1 ? std::atoi(argv[1]) : 48) << 20;
    QTemporaryDir dir;
    auto at = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };

    // A catalogue of 5,000 units for the profile readers.
    Definitions defs;
    // The names ARM1 to ARM5000 include the ARM42 of the weight lines below, so those lines name a
    // real unit.
    for (int i = 1; i <= 5000; ++i) {
        UnitRecord u;
        u.UnitName = "ARM" + QByteArray::number(i);
        u.TEDClass = "KBOT";
        u.Build = u.Include = true;
        defs.Units.push_back(u);
    }
    defs.MergeUnits.resize(defs.Units.size());

    struct Case {
        const char *reader, *shape, *file;
        QByteArray content;
        std::function<void()> run;
    };
    SilentProgress progress;
    std::vector<Case> cases;
    auto profile = [&](const char *file) {
        // file is captured by value because the parameter is gone by the time the reader runs; the
        // captured locals of main outlive the cases.
        return [&, file] { loadAiProfile(defs, at(file), false, progress); };
    };
    auto tessary = [&](const char *file) {
        return [&, file] { loadTessaryProfile(defs, at(file), false, progress); };
    };
    auto buildSet = [&](const char *file) {
        return [&, file] {
            // loadBuildSet is given the profile's path, bs.txt, so the input is copied to the
            // set's name beside it. QFile::copy does not overwrite, hence the removal first.
            QFile::remove(at("bs.set"));
            QFile::copy(at(file), at("bs.set"));
            loadBuildSet(defs, at("bs.txt"));
        };
    };
    cases.push_back({"AI text", "'[' only", "a1.txt", QByteArray(size, '['), profile("a1.txt")});
    cases.push_back({"AI text", "Weight lines", "a2.txt",
                     repeated("Weight ARM42 2.5\r\nLimit ARM42 3\r\n", size), profile("a2.txt")});
    cases.push_back(
        {"other tool's", "'[' only", "t1.tsy", QByteArray(size, '['), tessary("t1.tsy")});
    cases.push_back(
        {"other tool's", "[x] lines", "t2.tsy", repeated("[x]\n", size), tessary("t2.tsy")});
    // Each section has a new name, so at 48 MiB there are over a million of them against 5,000
    // units in the catalogue.
    QByteArray sections;
    for (int i = 0; sections.size() < size; ++i)
        sections += "[ARM" + QByteArray::number(i) + ";]\r\nWeight=2.5\r\nLimit=3\r\n";
    cases.push_back({"other tool's", "sections", "t3.tsy", sections, tessary("t3.tsy")});
    cases.push_back({"build set", "'[' only", "b1.set", QByteArray(size, '['), buildSet("b1.set")});
    QByteArray set;
    for (int i = 0; set.size() < size; ++i)
        set += "[ARM" + QByteArray::number(i) + "]\r\nSet=Don't Build;\r\n\r\n";
    cases.push_back({"build set", "sections", "b2.set", set, buildSet("b2.set")});
    cases.push_back({"unit file", "'=' only", "u1.fbi", QByteArray(size, '='), [&] {
                         UnitRecord u;
                         readUnitFields(readFileHead(at("u1.fbi"), kMaxLookupFileBytes), u);
                     }});
    // The reader takes the folder, not the file, so the file name matters here. Four backslashes
    // in the source leave two in the file, the escaped form of one key separator.
    cases.push_back({"Wine registry", "key lines", "system.reg",
                     repeated("[Software\\\\Wine\\\\X] 1\n\"a\"=\"b\"\n", size),
                     [&] { registryGameDirectory(dir.path()); }});
    // A PCX header is 128 bytes, and its numbers are stored low byte first. The last column and
    // row are 0x03FF, or 1023, counted from 0.
    QByteArray pcx(128, '\0');
    pcx[0] = 10, pcx[1] = 5, pcx[2] = 1, pcx[3] = 8, pcx[65] = 1;
    pcx[8] = char(0xFF), pcx[9] = 0x03, pcx[10] = char(0xFF), pcx[11] = 0x03; // 1024 x 1024
    // 0x0400 is 1024 bytes a row, matching the width at one plane of 8 bits.
    pcx[66] = 0x00, pcx[67] = 0x04;
    // 0xC1 marks a run of length one and the byte after it is the value, so two bytes make one
    // pixel. The picture needs 2 MiB of such pairs; the rest of a 48 MiB input is surplus.
    pcx += QByteArray(size, char(0xC1));
    cases.push_back({"picture", "runs of one", "p.pcx", pcx, [&] { readPcx(at("p.pcx")); }});

    std::printf("%-14s %-13s %9s %9s %7s\n", "reader", "input", "MiB in", "MiB peak", "times");
    for (Case &c : cases) {
        writeFile(at(c.file), c.content);
        // The size has to be taken before the content is cleared below.
        const double in = double(c.content.size()) / (1 << 20);
        c.content = QByteArray(); // the child starts without the input in memory
        const long peak = peakKiB(c.run);
        std::printf("%-14s %-13s %9.1f %9.1f %7.2f\n", c.reader, c.shape, in, double(peak) / 1024,
                    double(peak) / 1024 / in);
        // Removing each input keeps the folder from growing by one file per case.
        QFile::remove(at(c.file));
    }
    return 0;
}
