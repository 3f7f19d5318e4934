#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A guide text handed to a screen one piece at a time: the first piece at once, the next one
// each time the reader asks for more. Laying out a text costs time and memory in proportion to
// its length (a description of 20 MB took a quarter of an hour and gigabytes), so a screen is
// never given more than the pieces read so far, and a list of them lays out only those in view.
// A short text is a single piece, the text itself.
class TextoPorPartes : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the screen that shows the text")
    Q_PROPERTY(bool hayMas READ hayMas NOTIFY hayMasChanged)
    Q_PROPERTY(bool vacio READ vacio NOTIFY vacioChanged)

public:
    enum Roles { ParteRole = Qt::UserRole + 1 };

    // Long enough for several screens of a phone, short enough to lay out at once.
    static constexpr qsizetype kLargoParte = 2000;

    explicit TextoPorPartes(QObject* parent = nullptr);

    // Starts again from the first piece of the new text.
    void setTexto(const QString& texto);
    const QString& texto() const { return texto_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool hayMas() const { return siguiente_ < texto_.size(); }
    bool vacio() const { return texto_.isEmpty(); }
    // Appends the next piece; nothing when the whole text is shown.
    Q_INVOKABLE void leerMas();

    struct Parte {
        qsizetype inicio;
        qsizetype largo;
        // Where the piece after it starts: past the line break or the space it was cut at.
        qsizetype siguiente;
    };
    // The piece of `texto` that starts at `inicio`: the rest when it fits in kLargoParte;
    // otherwise cut after the last line in its second half, else after its last word there,
    // else at kLargoParte characters (never between the two halves of a surrogate pair).
    static Parte parte(const QString& texto, qsizetype inicio);

signals:
    void hayMasChanged();
    void vacioChanged();

private:
    QString texto_;
    QList<Parte> partes_;
    qsizetype siguiente_ = 0;
};
