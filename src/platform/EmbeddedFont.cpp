#include "platform/EmbeddedFont.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QHash>

QString EmbeddedFont::folder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("fonts"));
}

QString EmbeddedFont::install(const QString& fileName, const QString& family) {
    // Loading the same file twice would register a second copy of its faces.
    static QHash<QString, QString> cargadas;
    const QString ruta = QDir(folder()).filePath(fileName);
    auto it = cargadas.find(ruta);
    if (it == cargadas.end()) {
        const int id = QFontDatabase::addApplicationFont(ruta);
        const QStringList familias =
            id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        it = cargadas.insert(ruta, familias.value(0));
    }
    // Qt keeps a substitute once, however often it is inserted.
    if (!it->isEmpty())
        QFont::insertSubstitution(family, *it);
    return *it;
}
