#pragma once

#include "platform/Symbol.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>

#include <optional>

class QPainter;

// A text centred horizontally on the point and moved vertically by `yOffset` pixels (screen
// direction: a negative offset lifts the text above the point). The background, when there is
// one, is a box of `backgroundColor` behind the text; `opacity` applies to text and background.
// The box is measured and the label drawn once, then kept until a property changes: a map
// shows the same labels frame after frame.
class TextSymbol : public Symbol {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY changed)
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double yOffset READ yOffset WRITE setYOffset NOTIFY changed)
    Q_PROPERTY(bool background READ background WRITE setBackground NOTIFY changed)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY changed)
    Q_PROPERTY(double opacity READ opacity WRITE setOpacity NOTIFY changed)

public:
    // Margin of the background box around the text, in pixels.
    static constexpr double backgroundMargin = 2;

    explicit TextSymbol(const QString& text = {}, QObject* parent = nullptr);

    QString text() const { return text_; }
    QString fontFamily() const { return fontFamily_; }
    int fontPixelSize() const { return fontPixelSize_; }
    QColor color() const { return color_; }
    double yOffset() const { return yOffset_; }
    bool background() const { return background_; }
    QColor backgroundColor() const { return backgroundColor_; }
    double opacity() const { return opacity_; }

    void setText(const QString& text);
    void setFontFamily(const QString& family);
    void setFontPixelSize(int pixels);
    void setColor(const QColor& color);
    void setYOffset(double pixels);
    void setBackground(bool on);
    void setBackgroundColor(const QColor& color);
    void setOpacity(double opacity);

    // The font asked for; a family the system lacks falls back to a default face.
    QFont font() const;
    // The text's box (with the background margin when there is a background); empty for an
    // empty text.
    QRectF footprint() const override;

    // Draws the background and the text around the painter's origin, at the label's opacity.
    void paint(QPainter& painter) const;

    // The label drawn on a transparent picture of `devicePixelRatio` device pixels per logical
    // pixel, whose top-left corner lies `origin` logical pixels from the point, on that
    // device's pixel grid; placed with its origin on a device pixel, it shows what paint()
    // draws there. Its opacity is in its pixels, so it is drawn opaque. A null image for an
    // empty label. Made on first use, again for another ratio or after a property changes.
    struct Picture {
        QImage image;
        QPointF origin;
    };
    const Picture& picture(double devicePixelRatio) const;

private:
    template <typename T> void assign(T& field, const T& value);

    QString text_;
    QString fontFamily_;
    int fontPixelSize_ = 14;
    QColor color_ = Qt::black;
    double yOffset_ = 0;
    bool background_ = false;
    QColor backgroundColor_ = Qt::white;
    double opacity_ = 1;

    // What footprint() and picture() measured and drew: forgotten by every change.
    mutable std::optional<QRectF> footprint_;
    mutable Picture picture_;
    mutable double pictureRatio_ = 0;
};
