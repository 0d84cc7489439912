/*
 * Builds the XML documents and the style sheet of an EPUB book in memory, for the caller to store
 * under the matching names. An XML builder starts a Document, writes through its stream writer and
 * ends with finished(), which closes the tags still open. Post text goes through XmlText or
 * LineText first, because the writer escapes markup but characters XML forbids have to be dropped
 * beforehand. Hrefs, manifest ids and chapter numbers come from list positions, so the package,
 * the contents page and the chapters agree when given the same Book and BookImages.
 */
#include "ebook/bookpages.h"

#include <QUrl>
#include <QXmlStreamWriter>

namespace {

const QString xhtmlNamespace = QStringLiteral("http://www.w3.org/1999/xhtml");
const QString opsNamespace = QStringLiteral("http://www.idpf.org/2007/ops");
const QString opfNamespace = QStringLiteral("http://www.idpf.org/2007/opf");
const QString dcNamespace = QStringLiteral("http://purl.org/dc/elements/1.1/");
const QString language = QStringLiteral("zh-CN");

// Judges one UTF-16 unit, so either half of a surrogate pair fails here; XmlText lets a complete
// pair through before asking.
bool IsXmlCharacter(char16_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c < 0xD800) ||
           (c >= 0xE000 && c <= 0xFFFD);
}

// The text without what XML cannot carry: control characters, U+FFFE and U+FFFF, and halves of
// surrogate pairs that have lost their other half.
QString XmlText(const QString& text) {
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A pair is copied whole and the index moved past its second half: D83D DE00 stays, while
        // D83D followed by a letter falls to the test below and is dropped.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            kept.append(text[i]).append(text[i + 1]);
            ++i;
        } else if (IsXmlCharacter(c)) {
            kept.append(QChar(c));
        }
    }
    return kept;
}

// The text with its runs of spaces, line ends and tabs made one space, for one-line places.
QString LineText(const QString& text) {
    // Dropping comes before simplifying: a space, a control character and a space leave two
    // spaces, which simplified() then joins into one.
    return XmlText(text).simplified();
}

// The texts as one-line texts, those that come to nothing left out.
QStringList LineTexts(const QStringList& texts) {
    QStringList lines;
    for (const QString& text : texts) {
        const QString line = LineText(text);
        if (!line.isEmpty())
            lines.append(line);
    }
    return lines;
}

// One XML document being written. bytes_ is declared before xml_ because the writer is built on
// its address. text, element and paragraph filter their text through XmlText; code that uses xml()
// directly has to pass text that is already filtered, attributes included.
class Document {
  public:
    Document()
        : xml_(&bytes_) {
        xml_.writeStartDocument();
    }

    QXmlStreamWriter& xml() { return xml_; }

    void text(const QString& text) { xml_.writeCharacters(XmlText(text)); }
    void element(const QString& name, const QString& text) {
        xml_.writeTextElement(name, XmlText(text));
    }
    void paragraph(const QString& className, const QString& text) {
        xml_.writeStartElement(QStringLiteral("p"));
        xml_.writeAttribute(QStringLiteral("class"), className);
        this->text(text);
        xml_.writeEndElement();
    }

    // An XHTML page, up to its open body.
    void startPage(const QString& title, const QString& styleHref) {
        xml_.writeDTD(QStringLiteral("<!DOCTYPE html>"));
        xml_.writeStartElement(QStringLiteral("html"));
        // Declared after the start tag, the namespaces belong to html; the epub prefix bound here
        // serves the type attributes written further down the page.
        xml_.writeDefaultNamespace(xhtmlNamespace);
        xml_.writeNamespace(opsNamespace, QStringLiteral("epub"));
        xml_.writeAttribute(QStringLiteral("xml:lang"), language);
        xml_.writeAttribute(QStringLiteral("lang"), language);
        xml_.writeStartElement(QStringLiteral("head"));
        element(QStringLiteral("title"), LineText(title));
        xml_.writeEmptyElement(QStringLiteral("link"));
        xml_.writeAttribute(QStringLiteral("rel"), QStringLiteral("stylesheet"));
        xml_.writeAttribute(QStringLiteral("type"), QStringLiteral("text/css"));
        xml_.writeAttribute(QStringLiteral("href"), styleHref);
        xml_.writeEndElement();
        xml_.writeStartElement(QStringLiteral("body"));
    }

    // writeEndDocument closes the elements still open, which is why the builders can get here with
    // body, section or spine unclosed.
    QByteArray finished() {
        xml_.writeEndDocument();
        return bytes_;
    }

  private:
    QByteArray bytes_;
    QXmlStreamWriter xml_;
};

// Local time, to the minute: the same value reads eight hours later at UTC+8 than at UTC.
QString TimeText(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// The contents page and the chapter itself both take their title from here, so they match. index
// counts from 0, so an untitled first chapter is named 第1篇.
QString ChapterTitle(const BookChapter& chapter, qsizetype index) {
    const QString title = LineText(chapter.title);
    return title.isEmpty() ? QStringLiteral("第%1篇").arg(index + 1) : title;
}

// Author and time, tags, and the post's address, each on its line under the title.
void WriteChapterHead(Document& page, const BookChapter& chapter) {
    QXmlStreamWriter& xml = page.xml();
    QStringList byline = LineTexts({chapter.author});
    if (chapter.publishTime > 0)
        byline.append(TimeText(chapter.publishTime));
    if (!byline.isEmpty()) {
        page.paragraph(QStringLiteral("byline"), byline.join(QStringLiteral(" · ")));
    }
    QStringList tags;
    for (const QString& tag : LineTexts(chapter.tags))
        tags.append(u'#' + tag);
    if (!tags.isEmpty()) {
        page.paragraph(QStringLiteral("tags"), tags.join(u' '));
    }
    // A link is written for http and https addresses; text without a scheme, with another scheme
    // or rejected by strict parsing gives no line at all.
    const QUrl address(chapter.address, QUrl::StrictMode);
    if (address.isValid() && (address.scheme() == u"https" || address.scheme() == u"http")) {
        xml.writeStartElement(QStringLiteral("p"));
        xml.writeAttribute(QStringLiteral("class"), QStringLiteral("source"));
        xml.writeStartElement(QStringLiteral("a"));
        // The fully encoded form is plain ASCII, so fromLatin1 loses nothing; the reader sees the
        // more legible display form instead.
        xml.writeAttribute(QStringLiteral("href"),
                           QString::fromLatin1(address.toEncoded(QUrl::FullyEncoded)));
        page.text(address.toDisplayString());
        xml.writeEndElement();
        xml.writeEndElement();
    }
}

// Writes the picture at this index as a figure, or a note in its place. An empty path, which an
// index past the list also yields, gives the not-downloaded note, and a path missing from images
// the cannot-show one. Index 2 is called picture 3 in both.
void WritePicture(Document& page, const BookChapter& chapter, int picture, const QString& caption,
                  const BookImages& images) {
    QXmlStreamWriter& xml = page.xml();
    const QString path = chapter.pictures.value(picture);
    const BookImage* image = path.isEmpty() ? nullptr : images.find(path);
    if (image == nullptr) {
        page.paragraph(QStringLiteral("missing"),
                       path.isEmpty()
                           ? QStringLiteral("（图片%1未能下载）").arg(picture + 1)
                           : QStringLiteral("（图片%1不是电子书能显示的图片）").arg(picture + 1));
    } else {
        xml.writeStartElement(QStringLiteral("figure"));
        xml.writeEmptyElement(QStringLiteral("img"));
        // Chapter pages lie in text/, one level below the package folder that href starts from:
        // images/i3.jpg becomes ../images/i3.jpg.
        xml.writeAttribute(QStringLiteral("src"), QStringLiteral("../") + image->href);
        const QString alt = LineText(caption);
        xml.writeAttribute(QStringLiteral("alt"),
                           alt.isEmpty() ? QStringLiteral("图片%1").arg(picture + 1) : alt);
        if (!alt.isEmpty())
            page.element(QStringLiteral("figcaption"), caption);
        xml.writeEndElement();
    }
    // Without a figure the caption has no element to sit in, so it follows the note as a paragraph
    // and its words are kept.
    if (image == nullptr && !LineText(caption).isEmpty()) {
        page.paragraph(QStringLiteral("caption"), caption);
    }
}

} // namespace

const BookImage* BookImages::find(const QString& path) const {
    const auto found = byPath.constFind(path);
    return found == byPath.cend() ? nullptr : &images[*found];
}

// Index 0 gives text/c1.xhtml. The package, the contents page and the archive writer all use this,
// so link and file name cannot drift apart.
QString ChapterHref(qsizetype index) {
    return QStringLiteral("text/c%1.xhtml").arg(index + 1);
}

QByteArray ContainerDocument() {
    Document document;
    QXmlStreamWriter& xml = document.xml();
    xml.writeStartElement(QStringLiteral("container"));
    xml.writeDefaultNamespace(QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:container"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("rootfiles"));
    xml.writeEmptyElement(QStringLiteral("rootfile"));
    // Has to equal the name WriteEpub stores the package document under, as a reader finds the
    // book through this path.
    xml.writeAttribute(QStringLiteral("full-path"), QStringLiteral("OEBPS/content.opf"));
    xml.writeAttribute(QStringLiteral("media-type"),
                       QStringLiteral("application/oebps-package+xml"));
    return document.finished();
}

// Writes metadata, manifest and spine in that order. cover is an entry of images, matched by its
// href; when it is given, cover.xhtml is listed and put first in the reading order, so the archive
// must then hold that page.
QByteArray PackageDocument(const Book& book, const BookImages& images, const BookImage* cover) {
    Document document;
    QXmlStreamWriter& xml = document.xml();
    xml.writeStartElement(QStringLiteral("package"));
    xml.writeDefaultNamespace(opfNamespace);
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("3.0"));
    xml.writeAttribute(QStringLiteral("unique-identifier"), QStringLiteral("book-id"));
    xml.writeAttribute(QStringLiteral("xml:lang"), language);

    xml.writeStartElement(QStringLiteral("metadata"));
    xml.writeNamespace(dcNamespace, QStringLiteral("dc"));
    xml.writeStartElement(dcNamespace, QStringLiteral("identifier"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("book-id"));
    const QString identifier = LineText(book.identifier);
    // EPUB requires an identifier and a title that are not empty, hence the fixed fallbacks here
    // and for the title below.
    document.text(identifier.isEmpty() ? QStringLiteral("lofter") : identifier);
    xml.writeEndElement();
    const QString title = LineText(book.title);
    xml.writeTextElement(dcNamespace, QStringLiteral("title"),
                         title.isEmpty() ? QStringLiteral("LOFTER") : title);
    for (const QString& creator : LineTexts(book.creators))
        xml.writeTextElement(dcNamespace, QStringLiteral("creator"), creator);
    // Filtered but not made one line, so a description of several paragraphs keeps its line
    // breaks.
    if (const QString description = XmlText(book.description).trimmed(); !description.isEmpty())
        xml.writeTextElement(dcNamespace, QStringLiteral("description"), description);
    for (const QString& subject : LineTexts(book.subjects))
        xml.writeTextElement(dcNamespace, QStringLiteral("subject"), subject);
    xml.writeTextElement(dcNamespace, QStringLiteral("language"), language);
    xml.writeStartElement(QStringLiteral("meta"));
    xml.writeAttribute(QStringLiteral("property"), QStringLiteral("dcterms:modified"));
    // The Z in the format is plain text, so the time has to be converted to UTC first: 08:30 at
    // UTC+8 is written as 00:30.
    xml.writeCharacters(book.modified.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
    xml.writeEndElement();
    xml.writeEndElement(); // metadata

    const auto item = [&xml](const QString& id, const QString& href, const QString& mediaType,
                             const QString& properties = {}) {
        xml.writeEmptyElement(QStringLiteral("item"));
        xml.writeAttribute(QStringLiteral("id"), id);
        xml.writeAttribute(QStringLiteral("href"), href);
        xml.writeAttribute(QStringLiteral("media-type"), mediaType);
        if (!properties.isEmpty())
            xml.writeAttribute(QStringLiteral("properties"), properties);
    };
    const QString xhtml = QStringLiteral("application/xhtml+xml");
    xml.writeStartElement(QStringLiteral("manifest"));
    item(QStringLiteral("nav"), QStringLiteral("nav.xhtml"), xhtml, QStringLiteral("nav"));
    item(QStringLiteral("style"), QStringLiteral("style.css"), QStringLiteral("text/css"));
    if (cover)
        item(QStringLiteral("cover"), QStringLiteral("cover.xhtml"), xhtml);
    for (qsizetype chapter = 0; chapter < book.chapters.size(); ++chapter)
        item(QStringLiteral("c%1").arg(chapter + 1), ChapterHref(chapter), xhtml);
    for (qsizetype image = 0; image < images.images.size(); ++image) {
        const BookImage& entry = images.images[image];
        // An href carries its entry's position and is therefore unique, so just the cover's own
        // entry gets the property that marks it as the cover picture.
        item(QStringLiteral("i%1").arg(image + 1), entry.href, entry.mediaType,
             cover && cover->href == entry.href ? QStringLiteral("cover-image") : QString());
    }
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("spine"));
    // An idref has to repeat an id given in the manifest. The order of these calls is the reading
    // order: cover, contents, then chapters from c1 on.
    const auto itemref = [&xml](const QString& id) {
        xml.writeEmptyElement(QStringLiteral("itemref"));
        xml.writeAttribute(QStringLiteral("idref"), id);
    };
    if (cover)
        itemref(QStringLiteral("cover"));
    itemref(QStringLiteral("nav"));
    for (qsizetype chapter = 0; chapter < book.chapters.size(); ++chapter)
        itemref(QStringLiteral("c%1").arg(chapter + 1));
    return document.finished();
}

QByteArray NavigationDocument(const Book& book) {
    Document page;
    QXmlStreamWriter& xml = page.xml();
    page.startPage(QStringLiteral("目录"), QStringLiteral("style.css"));
    xml.writeStartElement(QStringLiteral("nav"));
    xml.writeAttribute(opsNamespace, QStringLiteral("type"), QStringLiteral("toc"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("toc"));
    page.element(QStringLiteral("h1"), QStringLiteral("目录"));
    xml.writeStartElement(QStringLiteral("ol"));
    // The page lies in the package folder itself, so chapter hrefs are used unchanged. Both end
    // calls in the loop are needed, or the next entry would nest in the previous one.
    for (qsizetype chapter = 0; chapter < book.chapters.size(); ++chapter) {
        xml.writeStartElement(QStringLiteral("li"));
        xml.writeStartElement(QStringLiteral("a"));
        xml.writeAttribute(QStringLiteral("href"), ChapterHref(chapter));
        page.text(ChapterTitle(book.chapters[chapter], chapter));
        xml.writeEndElement();
        xml.writeEndElement();
    }
    return page.finished();
}

QByteArray CoverPage(const BookImage& cover) {
    Document page;
    QXmlStreamWriter& xml = page.xml();
    page.startPage(QStringLiteral("封面"), QStringLiteral("style.css"));
    xml.writeStartElement(QStringLiteral("div"));
    xml.writeAttribute(QStringLiteral("class"), QStringLiteral("cover"));
    xml.writeEmptyElement(QStringLiteral("img"));
    xml.writeAttribute(QStringLiteral("src"), cover.href);
    xml.writeAttribute(QStringLiteral("alt"), QStringLiteral("封面"));
    return page.finished();
}

QByteArray ChapterPage(const BookChapter& chapter, qsizetype index, const BookImages& images) {
    Document page;
    QXmlStreamWriter& xml = page.xml();
    const QString title = ChapterTitle(chapter, index);
    page.startPage(title, QStringLiteral("../style.css"));
    xml.writeStartElement(QStringLiteral("section"));
    xml.writeAttribute(opsNamespace, QStringLiteral("type"), QStringLiteral("chapter"));
    page.element(QStringLiteral("h1"), title);
    WriteChapterHead(page, chapter);
    // Marks the pictures the pieces have shown. With three pictures and pieces placing 0 and 2,
    // picture 1 is written after the text, without a caption.
    QList<bool> placed(chapter.pictures.size(), false);
    for (const PostPiece& piece : chapter.pieces) {
        if (piece.picture >= 0) {
            WritePicture(page, chapter, piece.picture, piece.text, images);
            if (piece.picture < placed.size())
                placed[piece.picture] = true;
        } else if (!XmlText(piece.text).trimmed().isEmpty()) {
            page.element(QStringLiteral("p"), piece.text);
        }
    }
    for (int picture = 0; picture < placed.size(); ++picture) {
        if (!placed[picture])
            WritePicture(page, chapter, picture, QString(), images);
    }
    return page.finished();
}

// The class names are those written by WriteChapterHead, WritePicture and CoverPage, so a rename
// has to be made in both places. Paragraphs are indented by 2em, and the later p rules set the
// indent back to 0 for the byline, tags, source, notes and captions.
QByteArray StyleSheet() {
    return QByteArrayLiteral(
        "body { margin: 0 5%; line-height: 1.6; }\n"
        "h1 { font-size: 1.4em; margin: 1em 0 0.4em; }\n"
        "p { margin: 0.4em 0; text-indent: 2em; }\n"
        "p.byline, p.tags, p.source { text-indent: 0; color: #666; font-size: 0.85em; }\n"
        "p.missing, p.caption { text-indent: 0; color: #888; text-align: center; }\n"
        "figure { margin: 1em 0; text-align: center; }\n"
        "figure img { max-width: 100%; }\n"
        "figcaption { color: #666; font-size: 0.9em; }\n"
        "div.cover { text-align: center; }\n"
        "div.cover img { max-width: 100%; max-height: 100%; }\n"
        "nav ol { list-style: none; padding: 0; }\n");
}
