// The blog's archive: its page, which names the blog, and the archive call's replies.

#include "fuzzsupport.h"
#include "sites/archivecall.h"
#include "sites/blogname.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = InputText(data, size);
    BlogNameInArchivePage(text);
    IsRemoteCallError(text);
    const ArchivePage page = ReadArchivePage(text);
    for (const ArchivePost& post : page.posts) {
        FUZZ_PROMISE(!post.permalink.isEmpty(), text.left(300));
        FUZZ_PROMISE(!post.title.isEmpty(), post.permalink);
    }
    return 0;
}
