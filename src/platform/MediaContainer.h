#pragma once

#include <QObject>

// A container that lays out one media element's display object within its own size.
class MediaContainer : public QObject {
    Q_OBJECT
    Q_PROPERTY(double width READ width NOTIFY sizeChanged)
    Q_PROPERTY(double height READ height NOTIFY sizeChanged)
    Q_PROPERTY(QObject* element READ element NOTIFY elementChanged)

public:
    MediaContainer(double width, double height, QObject* parent = nullptr);

    double width() const { return width_; }
    double height() const { return height_; }
    void setSize(double width, double height);

    QObject* element() const { return element_; }
    // The container shows one element; a new one takes the place of the old.
    void setElement(QObject* element);

signals:
    void sizeChanged();
    void elementChanged();

private:
    double width_;
    double height_;
    QObject* element_ = nullptr;
};
