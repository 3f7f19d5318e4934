#pragma once

#include "platform/Symbol.h"

#include <QImage>
#include <QString>

// A bitmap centred on the point, turned clockwise by `angle` degrees. The image carries its
// device pixel ratio, so a picture made for a denser screen takes the same room on the map.
class PictureMarkerSymbol : public Symbol {
    Q_OBJECT
    Q_PROPERTY(QString source READ source CONSTANT)
    Q_PROPERTY(QImage image READ image CONSTANT)
    Q_PROPERTY(bool smooth READ smooth WRITE setSmooth NOTIFY changed)
    Q_PROPERTY(double angle READ angle WRITE setAngle NOTIFY changed)

public:
    // `source` is the file the image came from, kept so the map item can load it itself; the
    // image may be null when the file is missing.
    explicit PictureMarkerSymbol(const QImage& image, const QString& source = {},
                                 QObject* parent = nullptr);
    // Loads the image from the file.
    explicit PictureMarkerSymbol(const QString& source, QObject* parent = nullptr);

    QString source() const { return source_; }
    QImage image() const { return image_; }
    bool smooth() const { return smooth_; }
    double angle() const { return angle_; }

    void setSmooth(bool smooth);
    void setAngle(double degrees);

    // The image's box around the point, turned with the picture.
    QRectF footprint() const override;

    // The image for a screen of `devicePixelRatio` device pixels per logical pixel, premultiplied
    // and, when it was made for another ratio, scaled to this one (smoothly when the marker is
    // smooth): made once and kept until another ratio is asked for or the smoothing changes.
    QImage imageFor(double devicePixelRatio) const;

private:
    QString source_;
    QImage image_;
    bool smooth_ = false;
    double angle_ = 0;

    mutable QImage scaled_;
    mutable double scaledRatio_ = 0;
};
