// Shared helpers of the setup tool's tests.
#pragma once
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QString>
#include <QTemporaryDir>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "setup/state.h"

#include <ostream>

// Readable failures for Qt's strings.
inline void PrintTo(const QString& s, std::ostream* out) { *out << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{';
    for (const QString& s : list) *out << "\n  \"" << s.toStdString() << '"';
    *out << " }";
}

namespace setup_test {

inline std::string str(const QString& s) { return s.toStdString(); }

inline QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool put_file(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

inline QByteArray to_bytes(const std::vector<uint8_t>& v) { return QByteArray((const char*)v.data(), (qsizetype)v.size()); }

// Runs the event loop until the condition holds or the time is up; whether it held.
template <typename Condition>
bool wait_for(Condition condition, int ms = 60000) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// An environment variable set for one scope (the test build's file faults read theirs at every
// step), then put back.
struct ScopedEnv {
    QByteArray name, saved;
    bool had;
    ScopedEnv(const char* variable, const QByteArray& value) : name(variable), saved(qgetenv(variable)) {
        had = qEnvironmentVariableIsSet(variable);
        qputenv(variable, value);
    }
    ~ScopedEnv() {
        if (had) qputenv(name.constData(), saved);
        else qunsetenv(name.constData());
    }
};

// A named pipe with a writer waiting for a reader. A tool that opens the pipe to read it gets
// the writer at once and then the end of the data, so that a faulty tool reads instead of
// hanging; the pipe is released at the end whether anybody opened it or not.
struct FifoWithWriter {
    std::string path;
    std::thread writer;
    explicit FifoWithWriter(const QString& where) : path(QFile::encodeName(where).toStdString()) {
        if (mkfifo(path.c_str(), 0600) != 0) return;
        writer = std::thread([this] {
            const int fd = open(path.c_str(), O_WRONLY);
            if (fd >= 0) close(fd);
        });
    }
    ~FifoWithWriter() {
        if (!writer.joinable()) return;
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        writer.join();
        if (fd >= 0) close(fd);
    }
};

// A stand-in for the port at `path`: started, it writes into `record` the folder it runs in and,
// when it can read disc/game.iso from there (the first place the port looks), "found".
inline bool put_game_stand_in(const QString& path, const QString& record) {
    if (record.contains('\'')) return false;
    const QByteArray script = "#!/bin/sh\n{ pwd -P; [ -r disc/game.iso ] && echo found; } > '" +
                              QFile::encodeName(record) + "'\n";
    return put_file(path, script) &&
           QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}
// What the stand-in writes when it was started in `folder`, where it found the image.
inline QByteArray started_in(const QString& folder) {
    return QFile::encodeName(QFileInfo(folder).canonicalFilePath()) + "\nfound\n";
}

// A tool folder and an install folder of their own for each test; the shared state is set to
// them and put back afterwards.
struct Folders {
    QTemporaryDir root;
    QString tool, install;
    bool saved_portuguese;
    QString saved_tool, saved_install;

    Folders() : tool(root.path() + "/tool"), install(root.path() + "/install") {
        saved_portuguese = setup::portuguese;
        saved_tool = setup::tool_dir;
        saved_install = setup::install_dir;
        QDir().mkpath(tool);
        setup::tool_dir = tool;
        setup::install_dir = install;
        setup::portuguese = false;
    }
    ~Folders() {
        setup::portuguese = saved_portuguese;
        setup::tool_dir = saved_tool;
        setup::install_dir = saved_install;
    }
    QString path(const QString& name) const { return root.path() + "/" + name; }
};

}  // namespace setup_test
