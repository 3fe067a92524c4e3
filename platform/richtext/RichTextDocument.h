#pragma once

#include "platform/richtext/RtfModel.h"

#include <QHash>
#include <QImage>
#include <QTextDocument>
#include <memory>

class QPainter;
class QTextImageFormat;

// A picture's decoded image and copies of it at the sizes it was last shown
// at on a screen. Documents holding the same picture share one. A large
// photo is held at no more than the largest size a screen has shown it at
// (a 50-megapixel photo is 200 MB whole); paper gets it at the pixels the
// paper shows, never more than kPaperPixelsPerInch.
class DecodedPicture {
public:
    // A photo printer's finest and a PDF's: paper shows no more of a picture.
    static constexpr double kPaperPixelsPerInch = 300;

    explicit DecodedPicture(rtf::Picture picture);
    // The picture's whole image: the one held, or decoded now.
    QImage image() const;
    // Draws into `target`: a screen a copy at the size the target takes on
    // it, made once; paper an image made for it (paperImage()).
    void draw(QPainter *painter, const QRectF &target);
    // Draws on paper an image paperImage() made; a null one as a framed box.
    static void drawOnPaper(QPainter *painter, const QRectF &target, const QImage &image);
    // Whether the painter draws on paper (a printer or a PDF).
    static bool onPaper(const QPainter *painter);
    // The pixels paper takes for `target`: the size it is printed at, at the
    // device's resolution up to kPaperPixelsPerInch.
    static QSize paperPixels(const QPainter *painter, const QRectF &target);
    // The picture for paper at `pixels` (paperPixels()), never more than its
    // own; a JPEG's decoder reads only as much as that takes.
    QImage paperImage(const QSize &pixels);
    // The bytes of the images held (the shown copies too).
    qint64 heldBytes() const;

private:
    rtf::Picture m_picture;
    QSize m_stated;  // a JPEG's or PNG's own pixels
    QImage m_image;  // null: no decoder reads it, drawn as a framed box
    bool m_decoded = false;
    bool m_whole = false;
    QImage m_shown[2];
    int m_next = 0;
    const QImage &shownAt(const QSize &size);
    // Decoded no smaller than `onScreen` where that is less than the whole.
    void decodeFor(const QSize &onScreen);
    // The size a JPEG is decoded at for paper that takes `size`.
    QSize jpegStep(const QSize &size) const;
};

// The document of a rich-text box. Pictures are decoded when first drawn
// (a hidden box, or pictures off the screen, cost no decoding: a phone photo
// takes a fifth of a second and 48 MB) and the image is kept until the
// picture leaves every document that holds it.
class RichTextDocument : public QTextDocument {
    Q_OBJECT
public:
    explicit RichTextDocument(QObject *parent = nullptr);

    // Adds the picture to `doc` and returns the name its image format uses.
    static QString addPicture(QTextDocument *doc, const rtf::Picture &picture);
    // A copy of `source` with the same content, pictures and default font.
    static RichTextDocument *copyOf(const QTextDocument *source, QObject *parent = nullptr);
    // Gives `to` the pictures of `from` that its content names.
    static void copyImages(const QTextDocument *from, QTextDocument *to);

    // The decoded picture of an image format of this document.
    std::shared_ptr<DecodedPicture> picture(const QTextImageFormat &format);
    // Draws a picture of this document. Paper gets an image of the size it
    // prints at, kept while this document stands (a print's pager has a copy
    // of its own) for the next pages, within a page or two of photos.
    void drawPicture(QPainter *painter, const QRectF &target, const QTextImageFormat &format);
    // Pictures decoded and held by this document.
    int heldPictures() const { return int(m_pictures.size()); }

private:
    QHash<QString, std::shared_ptr<DecodedPicture>> m_pictures;
    struct PaperImage {
        QString name;
        QSize pixels;
        QImage image;
    };
    // The last drawn first; as many as a page or two of photos take (a
    // picture across a page break is drawn on both pages).
    QList<PaperImage> m_paper;
    bool m_prunePending = false;
    void dropPicturesNotHeld();
};
