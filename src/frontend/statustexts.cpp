/*
 * Turns listing and download events, outcomes and failure reasons into the Chinese lines shown to
 * the user. The functions keep no state: each builds its text from its arguments alone, and the
 * longer lines are put together from the shorter ones. An empty string means there is nothing to
 * say, and the functions that join a list of parts drop the empty ones first. The front-end
 * matters only where a text names a command, menu or button.
 */
#include "frontend/statustexts.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

QString ListingText() {
    return QStringLiteral("正在获取相册列表，请稍等...");
}

QString ListedText(const ListEnd& end) {
    // Any reason but None makes the listing incomplete, a stop by the user included; the albums
    // found until then are still counted.
    if (end.reason != PageFailure::None)
        return QString::asprintf("获取相册列表未完成，共%d个", end.albums);
    return QString::asprintf("获取相册列表完成，共%d个", end.albums);
}

QString AlbumGroupText(int albums, int shown) {
    if (albums < 0)
        return QStringLiteral("相册列表");
    // A shown of 0 is a filter that lets nothing through and is still told; only a negative value
    // leaves the filter out.
    return shown < 0 ? QString::asprintf("相册列表(共%d个)", albums)
                     : QString::asprintf("相册列表(共%d个，筛选后%d个)", albums, shown);
}

QString ListSourceText(ListSource source) {
    return source == ListSource::AppInterface ? QStringLiteral("来源：客户端接口") : QString();
}

QString ListProgressText(const ListProgress& progress) {
    // Without a month to name, the general text stands in, so the line is never left with a gap.
    if (progress.month.isEmpty())
        return ListingText();
    return QStringLiteral("正在获取%1的相册，请稍等...").arg(progress.month);
}

QString SkippedPostsText(int posts) {
    return posts > 0 ? QStringLiteral("%1篇文章不可见，已跳过").arg(posts) : QString();
}

QString ListEndDetailText(const ListEnd& end, FrontEnd front) {
    QStringList parts;
    parts << ListSourceText(end.source) << SkippedPostsText(end.skippedPosts);
    // Both wordings say that a download takes only the named post; they differ in how they name
    // the download command.
    const QString takesItAlone = front == FrontEnd::CommandLine
                                     ? QStringLiteral("已选中地址所指的文章，download 只下载它")
                                     : QStringLiteral("已选中地址所指的文章，“下载”只下载它");
    // Index 0 is a real album, so only a negative one means the list lacks the named post. When
    // the address named no post, neither sentence is added.
    if (end.postNamed)
        parts << (end.namedAlbum >= 0 ? takesItAlone : QStringLiteral("列表中没有地址所指的文章"));
    // Source and skipped posts may be empty; left in, they would put a separator at the start or
    // two in a row.
    parts.removeAll(QString());
    return parts.join(QStringLiteral("　"));
}

QString AlbumProgressText(int first, int last, int albums) {
    // A single album gets the short form: 5 and 5 of 100 reads 第5/100个, while 3 and 5 reads
    // 第3-5/100个.
    if (last <= first)
        return QStringLiteral("正在下载第%1/%2个图集").arg(first).arg(albums);
    return QStringLiteral("正在下载第%1-%2/%3个图集").arg(first).arg(last).arg(albums);
}

QString AlbumStartingText() {
    return QStringLiteral("......");
}

QString PicturesFoundText(int count) {
    return QStringLiteral("已获取到%1张图片信息").arg(count);
}

QString PicturesStartedText() {
    return QStringLiteral("已开始下载图片");
}

QString PicturesDoneText(int done, int total) {
    return QStringLiteral("已下载%1/%2......").arg(done).arg(total);
}

QString BookText(const BookOutcome& book) {
    // A path decides first: with one, the file's name is shown whatever the other fields hold.
    // Without one, a failed write has its fixed text, and otherwise the problem is passed on as it
    // is, even if empty.
    if (!book.path.isEmpty())
        return QStringLiteral("电子书：") + QFileInfo(book.path).fileName();
    return book.failed ? QStringLiteral("电子书未能写入") : book.problem;
}

QString RunEndText(const RunEnd& end) {
    // A run without a book outcome gets the tally alone, with no trailing comma.
    return end.book ? RunTallyText(end) + u'，' + BookText(*end.book) : RunTallyText(end);
}

QString RunTallyText(const RunEnd& end) {
    const DownloadTally& tally = end.tally;
    // A stop changes only the opening words; losses are added either way. Two unread albums and
    // three failed pictures in a finished run give "下载完毕，2个图集未读取，3张失败".
    QString text = end.stopped ? QStringLiteral("下载已终止") : QStringLiteral("下载完毕");
    if (tally.failedAlbums > 0)
        text += QStringLiteral("，%1个图集未读取").arg(tally.failedAlbums);
    if (tally.failed > 0)
        text += QStringLiteral("，%1张失败").arg(tally.failed);
    if (tally.cutTexts > 0)
        text += QStringLiteral("，%1篇帖子文字不完整").arg(tally.cutTexts);
    return text;
}

QString WaitText(WaitReason why, int seconds) {
    // There is no default case, so a compiler that checks enum switches can point out a reason
    // added later without a text.
    switch (why) {
    case WaitReason::RateLimited:
        break;
    }
    return QStringLiteral("访问过于频繁，%1 秒后重试").arg(seconds);
}

namespace {

// The sentence both front-ends open with; SignInText adds the way to sign in after it.
QString SignInSituationText(const SignInNeed& need) {
    return need.expired ? QStringLiteral("LOFTER 的登录已过期，这个博客需要登录后才能访问。")
                        : QStringLiteral("这个博客需要登录后才能访问。");
}

} // namespace

QString SignInText(const SignInNeed& need, FrontEnd front) {
    if (front == FrontEnd::CommandLine)
        return SignInSituationText(need) + QStringLiteral("请用 --cookies FILE 传入已登录 LOFTER "
                                                          "的浏览器导出的 Cookie 文件，然后再试。");
    return SignInSituationText(need) +
           (need.expired ? QStringLiteral("请用菜单 <登录> → LOFTER 重新登录，然后再试。")
                         : QStringLiteral("请用菜单 <登录> → LOFTER 登录，然后再试。"));
}

QString UnreadAlbumNote(PageFailure why) {
    switch (why) {
    case PageFailure::SignInNeeded:
        return QStringLiteral("未读取：需要登录");
    case PageFailure::RateLimited:
        return QStringLiteral("未读取：访问受限");
    case PageFailure::ServerError:
        return QStringLiteral("未读取：服务器出错");
    case PageFailure::Unreachable:
        return QStringLiteral("未读取：无法连接");
    case PageFailure::TooLarge:
        return QStringLiteral("未读取：页面过大");
    // These reasons have no note of their own and give an empty text. They are listed rather than
    // left to a default, so that a new reason has to be placed on purpose.
    case PageFailure::None:
    case PageFailure::Stopped:
    case PageFailure::NotABlogAddress:
    case PageFailure::NotAnArchive:
    case PageFailure::ArchiveRefused:
    case PageFailure::BlogNotFound:
    case PageFailure::NoInterface:
        break;
    }
    return {};
}

QString AlbumOutcomeNote(const AlbumEnd& end) {
    // Failed and stopped albums return here, so their picture failures and cut text do not show in
    // the note; only a finished album reaches the lines below.
    switch (end.outcome()) {
    case JobOutcome::Failed:
        return UnreadAlbumNote(end.reason);
    case JobOutcome::Stopped:
        return QStringLiteral("已终止");
    case JobOutcome::Done:
        break;
    }
    const QString pictures =
        end.failed > 0 ? QStringLiteral("%1张失败").arg(end.failed) : QStringLiteral("完成");
    // The cut text is added to either result, so an album can read "完成，帖子文字不完整" when all its
    // pictures succeeded.
    return end.textCut ? pictures + QStringLiteral("，帖子文字不完整") : pictures;
}

QString PictureFailureText(const PictureFault& why) {
    switch (why.failure) {
    case FetchFailure::Unreachable:
        return QStringLiteral("无法连接服务器");
    case FetchFailure::TimedOut:
        return QStringLiteral("超时");
    case FetchFailure::ErrorStatus:
        // The status is shown only when there is one: 403 gives "服务器拒绝（403）", while 0 would mean
        // nothing to the reader.
        return why.status > 0 ? QStringLiteral("服务器拒绝（%1）").arg(why.status)
                              : QStringLiteral("服务器拒绝");
    case FetchFailure::NotAPicture:
        return QStringLiteral("收到的不是图片");
    case FetchFailure::OutsideSizeWindow:
        return QStringLiteral("大小不在设置的范围内");
    case FetchFailure::CutShort:
        return QStringLiteral("传输中断");
    case FetchFailure::NotWritten:
        return QStringLiteral("无法写入文件");
    case FetchFailure::None:
        break;
    }
    return {};
}

QString PictureFaultsText(const QList<PictureFault>& faults) {
    // A list searched from the front, not a map, since a map would lose the order of arrival.
    // Faults A, B, A become A with 2 and B with 1.
    QList<std::pair<PictureFault, int>> counts; // in the order the reasons first came
    for (const PictureFault& fault : faults) {
        const auto counted =
            std::find_if(counts.begin(), counts.end(),
                         [&fault](const auto& count) { return count.first == fault; });
        if (counted == counts.end())
            counts.append({fault, 1});
        else
            ++counted->second;
    }
    QStringList parts;
    for (const auto& [fault, count] : counts)
        parts.append(QStringLiteral("%1张失败：%2").arg(count).arg(PictureFailureText(fault)));
    return parts.join(QStringLiteral("；"));
}

QString AlbumLossesText(const AlbumEnd& end) {
    // Without faults this first entry is an empty string, not an absent one, which is why empty
    // entries are removed before joining.
    QStringList losses{PictureFaultsText(end.faults)};
    if (end.textCut)
        losses.append(QStringLiteral("帖子文字不完整"));
    losses.removeAll(QString());
    return losses.join(QStringLiteral("；"));
}
