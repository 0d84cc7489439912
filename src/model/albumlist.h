#pragma once

#include "model/posttext.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// A post's numbers on the service.
struct PostNumbers {
    qint64 blogId = 0;
    qint64 postId = 0;
};

// A post's pictures as a listing gave them, each twice: the file as it was uploaded, and the
// address the service lists for viewing it (a resized copy, its query included).
struct ListedPictures {
    QStringList uploads;
    QStringList views;

    qsizetype size() const { return uploads.size(); }
    // What "下载原图" takes: the uploads when set, else what the service shows.
    const QStringList& chosen(bool original) const { return original ? uploads : views; }
};

// What a post's page may tell of it beyond what its listing told, in the record's terms below.
struct PostFacts {
    int postType = 0;
    std::optional<QStringList> tags{};
    int heat = -1;
};

// One album: one post, one row of the grid, one folder on disk.
struct ST_PERLISTRECORD {
    QString name;
    // The post's title as the listing gave it, before it became a name: quotes and all.
    QString title;
    QString pageUrl;
    QString coverUrl;
    QString extraText1;
    QString extraText2;
    int32_t picCount = -1;
    int32_t accessFlags = 0;
    int32_t rating = 0;
    int32_t extraNumber = 0;
    int32_t listIndex = 0;
    // The pictures as a listing that knows them gave them; none when the post page tells.
    std::optional<ListedPictures> listedPictures;
    // What the listing says of a post it takes no pictures from, shown where accessFlags say
    // nothing.
    QString listedNote;
    // Who wrote the post and when: a listing may span many blogs.
    QString author;         // the blog's title
    QString authorBlog;     // the blog's address word
    qint64 publishTime = 0; // milliseconds since 1970; 0 when unknown
    // What the filters read, where the listing or later the post's page tells it: the post's
    // type (1 text, 2 photo, 4 video, 5 answer; 0 unknown), its tags, and the heat shown on it
    // (-1 unknown).
    int postType = 0;
    std::optional<QStringList> tags;
    int heat = -1;
    // Set when the post's pictures come from the interface's call for the one post, made when
    // the album is downloaded: the listing gave only the first.
    std::optional<PostNumbers> detailPost;
    // What the post says, when the listing gave it.
    std::optional<PostText> text;
    // In a run over many sources: the folder of the album's source, ending with "/"; empty: the
    // run's.
    QString sourceFolder;
};

// The albums of the last listing, in the order they were added. Owns its records.
struct ST_ALBUMLIST {
    std::vector<std::unique_ptr<ST_PERLISTRECORD>> records;
    // Number of albums the current download run takes; written at the start of each run.
    uint32_t selectedCount = 0;

    int count() const { return int(records.size()); }
    ST_PERLISTRECORD& at(int index) { return *records[size_t(index)]; }
    const ST_PERLISTRECORD& at(int index) const { return *records[size_t(index)]; }

    // Names in use, so that a blog of tens of thousands of same-titled posts is not quadratic.
    QSet<QString> usedNames;
    // Per cleaned name, the first " (n)" counter not yet known to be taken.
    QHash<QString, uint32_t> nextCounter;
};

PostFacts PostFactsOf(const ST_PERLISTRECORD& album);
// Takes what the record does not know yet; what the listing told stays.
void LearnPostFacts(ST_PERLISTRECORD& album, const PostFacts& facts);

// Copies the template, cleans and uniquifies its name, appends it; returns the new count.
uint32_t AddAlbum(ST_ALBUMLIST& list, const ST_PERLISTRECORD& templ);
void ClearAlbums(ST_ALBUMLIST& list);
// Gives an album a new name, made unique as AddAlbum does; the grid shortens long names so, and
// two albums cut to the same name must not share a folder.
void RenameAlbum(ST_ALBUMLIST& list, int index, const QString& newName);
