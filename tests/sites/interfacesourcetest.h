#pragma once

// Sources listed through the stand-in's interface and remote calls, driven by the command line.
#include "fakelofter.h"
#include "generate.h"
#include "support/runcli.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

inline fakelofter::Blog Generated(const std::string& name, const std::string& id, int posts,
                                  int pictures, const std::vector<std::string>& tags) {
    fakelofter::Blog blog;
    blog.name = name;
    blog.title = name + "的博客";
    blog.id = id;
    fakelofter::GeneratePosts(
        blog,
        {.posts = posts, .pictures = pictures, .minSize = 2000, .maxSize = 4000, .tags = tags});
    return blog;
}

class InterfaceSourceTest : public testing::Test {
  protected:
    void Serve(fakelofter::Site site) {
        server = std::make_unique<fakelofter::FakeLofter>(std::move(site));
    }

    QString Base() const { return QString::fromStdString(server->baseUrl()); }

    CliRun Cli(QStringList args) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SKYLARK_LOFTER_API", Base());
        return RunCli(args, work.path(), environment);
    }

    QStringList Lines(const CliRun& run) const {
        return QString::fromUtf8(run.out).split(u'\n', Qt::SkipEmptyParts);
    }

    // The files saved below the folder, by their paths below it.
    QStringList Saved(const QString& folder) const {
        QStringList files;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // The iterator promises no order, so a test may not rely on which file comes first.
            const QString path = QDir(folder).relativeFilePath(it.next());
            if (path.endsWith(".jpg"))
                files.append(path);
        }
        return files;
    }

    // A browser's export of the cookie "name=value" for the stand-in, for --cookies.
    QString CookieFile(const std::string& cookie) const {
        // The name is fixed: a second call in the same test overwrites the first export.
        const QString path = work.filePath("exported.txt");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            // Split at the first equals sign, so a value may hold more of them: "LOFTER_SESS=me"
            // gives the name LOFTER_SESS and the value me.
            const std::size_t equals = cookie.find('=');
            file.write("127.0.0.1\tFALSE\t/\tFALSE\t0\t" +
                       QByteArray::fromStdString(cookie.substr(0, equals)) + '\t' +
                       QByteArray::fromStdString(cookie.substr(equals + 1)) + '\n');
        }
        return path;
    }

    QTemporaryDir work;
    QTemporaryDir saves;
    std::unique_ptr<fakelofter::FakeLofter> server;
};
