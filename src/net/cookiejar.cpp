#include "net/cookiejar.h"

#include "model/trace.h"
#include "net/atomicfile.h"
#include "net/cookieshare.h"

#include <QFile>

#include <mutex>

namespace {

class CookieJar {
  public:
    // Made on first use; it goes at exit, after the jobs that use it have been joined.
    static CookieJar& Instance() {
        static CookieJar jar;
        return jar;
    }

    ~CookieJar() {
        curl_share_cleanup(share);
        curl_global_cleanup();
    }

    CookieJar(const CookieJar&) = delete;
    CookieJar& operator=(const CookieJar&) = delete;

    CURLSH* Share() const { return share; }

    // The jar holds exactly the given Netscape lines from now on, and is saved to workFolder.
    void Load(const QString& workFolder, const QList<QByteArray>& cookies) {
        const std::lock_guard guard(saveMutex);
        filePath = workFolder + QStringLiteral("cookies.txt");
        CURL* easy = Attached();
        curl_easy_setopt(easy, CURLOPT_COOKIELIST, "ALL");
        for (const QByteArray& cookie : cookies)
            curl_easy_setopt(easy, CURLOPT_COOKIELIST, cookie.constData());
        curl_easy_cleanup(easy);
        saved = Dump();
    }

    void Add(const QByteArray& netscapeLine) {
        CURL* easy = Attached();
        curl_easy_setopt(easy, CURLOPT_COOKIELIST, netscapeLine.constData());
        curl_easy_cleanup(easy);
        SaveIfChanged();
    }

    // From now on nothing is written: the jar holds cookies that are not the program's own.
    void StopSaving() {
        const std::lock_guard guard(saveMutex);
        filePath.clear();
    }

    // The jar as Netscape cookie-file lines.
    QByteArray Dump() const {
        CURL* easy = Attached();
        curl_slist* cookies = nullptr;
        curl_easy_getinfo(easy, CURLINFO_COOKIELIST, &cookies);
        QByteArray lines;
        for (const curl_slist* cookie = cookies; cookie; cookie = cookie->next)
            lines += QByteArray(cookie->data) + '\n';
        curl_slist_free_all(cookies);
        curl_easy_cleanup(easy);
        return lines;
    }

    // Writes the file when the jar changed since the last write, or whatever it holds when told.
    void SaveIfChanged(bool evenUnchanged = false) {
        const std::lock_guard guard(saveMutex);
        if (filePath.isEmpty())
            return;
        const QByteArray lines = Dump();
        if (lines == saved && !evenUnchanged)
            return;
        const QByteArray file = "# Netscape HTTP Cookie File\n"
                                "# Written by Skylark; it holds sign-in cookies.\n\n" +
                                lines;
        if (const int error = WriteFileAtomically(filePath, file, 0600))
            Trace("cookies.txt: write failed %d", error);
        else
            saved = lines;
    }

  private:
    CookieJar() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        share = curl_share_init();
        curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &CookieJar::Lock);
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &CookieJar::Unlock);
        curl_share_setopt(share, CURLSHOPT_USERDATA, this);
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    }

    static void Lock(CURL*, curl_lock_data data, curl_lock_access, void* jar) {
        static_cast<CookieJar*>(jar)->locks[data].lock();
    }

    static void Unlock(CURL*, curl_lock_data data, void* jar) {
        static_cast<CookieJar*>(jar)->locks[data].unlock();
    }

    // A short-lived easy handle on the shared cookies, for loading, adding and listing.
    CURL* Attached() const {
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_SHARE, share);
        return easy;
    }

    CURLSH* share;
    std::mutex locks[CURL_LOCK_DATA_LAST];
    std::mutex saveMutex; // guards filePath and saved, and orders the writes of the file
    QString filePath;
    QByteArray saved; // the lines last written, to skip writes that would change nothing
};

bool Storable(const QByteArray& field) {
    return !field.contains('\t') && !field.contains('\r') && !field.contains('\n');
}

const QByteArray httpOnlyPrefix = "#HttpOnly_";

// Why the fields of a cookie file's line are no cookie; empty when they are one.
QString CookieFieldsFault(const QList<QByteArray>& fields) {
    if (fields.size() != 7)
        return QStringLiteral("%1 fields separated by tabs, a cookie has 7").arg(fields.size());
    // In any letter case, as libcurl reads them.
    const auto isFlag = [](const QByteArray& field) {
        return field.compare("TRUE", Qt::CaseInsensitive) == 0 ||
               field.compare("FALSE", Qt::CaseInsensitive) == 0;
    };
    bool numeric = false;
    fields[4].toLongLong(&numeric);
    // An HttpOnly cookie's domain follows its mark. libcurl drops a leading dot and writes the
    // rest back: what is left must be a name, not a further dot or the "#" of a comment line.
    const QByteArray& field = fields[0];
    QByteArray domain =
        field.startsWith(httpOnlyPrefix) ? field.sliced(httpOnlyPrefix.size()) : field;
    if (domain.startsWith('.'))
        domain.remove(0, 1);
    if (domain.isEmpty() || domain.startsWith('.') || domain.startsWith('#') || fields[5].isEmpty())
        return QStringLiteral("no domain or no name");
    if (!isFlag(fields[1]) || !isFlag(fields[3]))
        return QStringLiteral("the second and fourth fields must be TRUE or FALSE");
    if (!fields[2].startsWith('/'))
        return QStringLiteral("the path must start with /");
    if (!numeric)
        return QStringLiteral("the expiry is no number");
    return {};
}

// A line of a cookie file without its line end: a cookie, a comment, an empty line, or none of
// these, which fault tells.
struct CookieLine {
    QByteArray text;
    bool cookie = false;
    QString fault;
};

CookieLine ReadCookieLine(QByteArray line) {
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    const bool comment = line.startsWith('#') && !line.startsWith(httpOnlyPrefix);
    if (line.trimmed().isEmpty() || comment)
        return {std::move(line), false, {}};
    QString fault = CookieFieldsFault(line.split('\t'));
    const bool cookie = fault.isEmpty();
    return {std::move(line), cookie, std::move(fault)};
}

// A cookie line's domain, without the mark of an HttpOnly cookie.
QByteArray DomainOf(const QByteArray& line) {
    const QByteArray domain = line.left(line.indexOf('\t'));
    return domain.startsWith(httpOnlyPrefix) ? domain.sliced(httpOnlyPrefix.size()) : domain;
}

bool DomainCovers(QByteArray domain, const QByteArray& host) {
    if (domain.startsWith('.'))
        domain.remove(0, 1);
    return host.compare(domain, Qt::CaseInsensitive) == 0 ||
           host.toLower().endsWith('.' + domain.toLower());
}

} // namespace

CURLSH* CookieShare() {
    return CookieJar::Instance().Share();
}

void SaveCookieJarIfChanged() {
    CookieJar::Instance().SaveIfChanged();
}

QString LoadCookieJar(const QString& workFolder) {
    const QString path = workFolder + QStringLiteral("cookies.txt");
    QStringList unread;
    QList<QByteArray> cookies;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        for (int number = 1; !file.atEnd(); ++number) {
            CookieLine line = ReadCookieLine(file.readLine());
            if (line.cookie)
                cookies.append(std::move(line.text));
            else if (!line.fault.isEmpty())
                unread.append(QString::number(number));
        }
    }
    QString notice;
    bool kept = false;
    if (!unread.isEmpty()) {
        const QString backup = path + QStringLiteral(".bak");
        QFile::remove(backup);
        kept = QFile::copy(path, backup);
        notice =
            QStringLiteral("Cookie 文件 cookies.txt 的第%1行无法读取").arg(unread.join(u'、')) +
            (kept ? QStringLiteral("，原文件已保存为 cookies.txt.bak。")
                  : QStringLiteral("，且无法保存为 cookies.txt.bak。"));
    }
    // Only the lines read as cookies: the jar never holds, nor writes back, a line it reports
    // unreadable.
    CookieJar& jar = CookieJar::Instance();
    jar.Load(workFolder, cookies);
    // Kept whole in the copy, the file now takes the lines that could be read, so the user hears
    // of the damage once.
    if (kept)
        jar.SaveIfChanged(true);
    return notice;
}

bool AddCookie(const QByteArray& name, const QByteArray& value, const QString& domain,
               const QString& path, const QDateTime& expiry, bool secure, bool httpOnly) {
    const QByteArray host = domain.toUtf8();
    const QByteArray where = path.isEmpty() ? QByteArray("/") : path.toUtf8();
    // A tab or line end would let one field smuggle in further cookies.
    if (name.isEmpty() || host.isEmpty() || !Storable(name) || !Storable(value) ||
        !Storable(host) || !Storable(where))
        return false;
    const QByteArray line = (httpOnly ? "#HttpOnly_" : "") + host + '\t' +
                            (host.startsWith('.') ? "TRUE" : "FALSE") + '\t' + where + '\t' +
                            (secure ? "TRUE" : "FALSE") + '\t' +
                            QByteArray::number(expiry.isValid() ? expiry.toSecsSinceEpoch() : 0) +
                            '\t' + name + '\t' + value;
    CookieJar::Instance().Add(line);
    return true;
}

bool ImportCookieFile(const QString& path, QStringList& problems) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    CookieJar& jar = CookieJar::Instance();
    jar.StopSaving();
    for (int number = 1; !file.atEnd(); ++number) {
        const CookieLine line = ReadCookieLine(file.readLine());
        if (!line.fault.isEmpty())
            problems.append(QStringLiteral("line %1: %2").arg(number).arg(line.fault));
        else if (line.cookie)
            jar.Add(line.text);
    }
    return true;
}

namespace {

// The name and value fields of the jar's cookies that a request to host carries.
QList<QList<QByteArray>> CookiesFor(const QString& host) {
    const QByteArray wanted = host.toUtf8();
    QList<QList<QByteArray>> cookies;
    for (const QByteArray& line : CookieJar::Instance().Dump().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 7 && DomainCovers(DomainOf(line), wanted))
            cookies.append(fields.mid(5));
    }
    return cookies;
}

} // namespace

QStringList CookieNamesFor(const QString& host) {
    QStringList names;
    for (const QList<QByteArray>& cookie : CookiesFor(host))
        names.append(QString::fromUtf8(cookie[0]));
    return names;
}

QByteArray CookieValueFor(const QString& host, const QByteArray& name) {
    for (const QList<QByteArray>& cookie : CookiesFor(host)) {
        if (cookie[0] == name)
            return cookie[1];
    }
    return {};
}
