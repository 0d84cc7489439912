/*
 * Finds a blog's domain by trying sources in order, going on only when the one before gave
 * nothing: the address itself, the blog's archive page, then the first reply of the archive call.
 * The last step needs the blog identifier cut out of the archive page, so without one the search
 * ends empty.
 */
#include "sites/blogname.h"

#include "model/textutils.h"
#include "sites/archivecall.h"
#include "sites/listedalbums.h"
#include "sites/lofterapp.h"

#include <QRegularExpression>

namespace {

QString DomainNamed(const QString& blogName) {
    return blogName.isEmpty() ? QString() : blogName.toLower() + QStringLiteral(".lofter.com");
}

// The first blog name the archive call's first reply gives.
QString BlogNameInArchiveCall(const QString& blogAddress, const QString& blogId,
                              const ServiceFetch& fetch) {
    ServiceRequest call = ArchiveCallRequest(blogAddress);
    // The three-parameter form is sent only after the five-parameter one drew an error. A reply
    // that is no error but names no blog ends the loop, as the break below shows.
    for (const ArchiveDialect dialect : {ArchiveDialect::FiveParams, ArchiveDialect::ThreeParams}) {
        call.postData = ArchiveRequestBody(blogId, CurrentTimeBoundary(), dialect);
        const QString reply = FetchServicePage(call, fetch).text;
        if (IsRemoteCallError(reply))
            continue;
        for (const ArchivePost& post : ReadArchivePage(reply).posts) {
            if (!post.blogName.isEmpty())
                return post.blogName;
        }
        break;
    }
    return {};
}

} // namespace

QString BlogNameInArchivePage(const QString& page) {
    // Takes both script and JSON spelling: blogName = 'sky-1' and "blogName":"sky-1" each give
    // sky-1. The name must start with a letter or digit and has at most 63 characters; without a
    // match the capture is empty.
    static const QRegularExpression blogName(
        QStringLiteral(R"re(\bblogName["']?\s*[:=]\s*["']([A-Za-z0-9][A-Za-z0-9-]{0,62})["'])re"));
    return blogName.match(page).captured(1);
}

QString LookUpBlogDomain(const QString& blogAddress, const QString& apiBase, AppState& state,
                         JobWindow& window) {
    if (const QString domain = AppBlogDomain(blogAddress, apiBase); !domain.isEmpty())
        return domain;
    const ServiceFetch fetch = ListingFetch(state, window);
    QString page = FetchServicePage(ArchivePageRequest(blogAddress), fetch).text;
    if (const QString name = BlogNameInArchivePage(page); !name.isEmpty())
        return DomainNamed(name);
    const QString blogId =
        ExtractBetween(page, QStringLiteral("blogId="), QStringLiteral("\""), EXTRACT_CONSUME);
    return blogId.isEmpty() ? QString()
                            : DomainNamed(BlogNameInArchiveCall(blogAddress, blogId, fetch));
}
