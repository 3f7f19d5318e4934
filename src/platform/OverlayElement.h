#pragma once

#include <QLineF>
#include <QMatrix4x4>
#include <QObject>
#include <QString>
#include <QTransform>
#include <QUrl>

// A picture or a text label laid over a screen's content (the augmented-reality markers over
// the camera picture). It has a natural size, in screen pixels of the reference density, and a
// full 2D transform (turn, uniform scale, move) that places it on its screen. The element
// belongs to whoever made it; screens only show it while it is added to them.
class OverlayElement : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool picture READ isPicture CONSTANT)
    Q_PROPERTY(QUrl source READ source CONSTANT)
    Q_PROPERTY(QString text READ text CONSTANT)
    Q_PROPERTY(QString identifier READ identifier NOTIFY identifierChanged)
    Q_PROPERTY(double naturalWidth READ naturalWidth CONSTANT)
    Q_PROPERTY(double naturalHeight READ naturalHeight CONSTANT)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize CONSTANT)
    Q_PROPERTY(QMatrix4x4 matrix READ matrix NOTIFY transformChanged)
    Q_PROPERTY(double scale READ scale NOTIFY transformChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    // What a label's layout adds around it, in the label's own coordinates (before its scale):
    // the thin line that leads from its picture when the label stands apart, and the count of
    // the routes nearby whose names are not shown.
    Q_PROPERTY(bool leaderShown READ leaderShown NOTIFY decorationChanged)
    Q_PROPERTY(QPointF leaderStart READ leaderStart NOTIFY decorationChanged)
    Q_PROPERTY(double leaderLength READ leaderLength NOTIFY decorationChanged)
    Q_PROPERTY(double leaderAngle READ leaderAngle NOTIFY decorationChanged)
    Q_PROPERTY(int more READ more NOTIFY decorationChanged)
    Q_PROPERTY(QRectF moreBox READ moreBox NOTIFY decorationChanged)

public:
    // A picture from `source` whose natural size is `size`; `text` is what it stands for, for
    // those who cannot see it.
    static OverlayElement* picture(const QUrl& source, QSizeF size, const QString& identifier,
                                   const QString& text, QObject* parent = nullptr);
    // A label of one line in a bold face of `pixelSize`, sized to its text plus a small margin.
    static OverlayElement* label(const QString& text, int pixelSize, QObject* parent = nullptr);
    // The natural size such a label of `text` has.
    static QSizeF labelSize(const QString& text, int pixelSize);

    bool isPicture() const { return picture_; }
    QUrl source() const { return source_; }
    QString text() const { return text_; }
    QString identifier() const { return identifier_; }
    // A marker kept for a new result set takes the identifier of its new place.
    void setIdentifier(const QString& identifier);
    double naturalWidth() const { return size_.width(); }
    double naturalHeight() const { return size_.height(); }
    int fontPixelSize() const { return fontPixelSize_; }

    QTransform transform() const { return transform_; }
    QMatrix4x4 matrix() const { return QMatrix4x4(transform_); }
    // The uniform scale of the transform (1 before any is set).
    double scale() const { return scale_; }
    void setTransform(const QTransform& transform, double scale);

    // False while the element has no defined place, or, for a label, while its layout finds it
    // no room; it is then not drawn and takes no taps.
    bool shown() const { return shown_; }
    void setShown(bool shown);

    // A label's leader (a null line when it has none) and its count of routes not named, with
    // the box the count is drawn in; the count shows even while the label itself does not.
    struct Decoration {
        QLineF leader;
        int more = 0;
        QRectF moreBox;
        bool operator==(const Decoration&) const = default;
    };
    const Decoration& decoration() const { return decoration_; }
    void setDecoration(const Decoration& decoration);
    bool leaderShown() const { return !decoration_.leader.isNull(); }
    QPointF leaderStart() const { return decoration_.leader.p1(); }
    double leaderLength() const { return decoration_.leader.length(); }
    // Clockwise on the screen, whose y axis points down, as a QML rotation turns.
    double leaderAngle() const;
    int more() const { return decoration_.more; }
    QRectF moreBox() const { return decoration_.moreBox; }

signals:
    void identifierChanged();
    void transformChanged();
    void shownChanged();
    void decorationChanged();

private:
    OverlayElement(bool picture, QObject* parent);

    bool picture_;
    QUrl source_;
    QString text_;
    QString identifier_;
    QSizeF size_;
    int fontPixelSize_ = 0;
    QTransform transform_;
    double scale_ = 1;
    bool shown_ = true;
    Decoration decoration_;
};
