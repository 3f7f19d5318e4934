#pragma once

#include <QString>

// A font file installed with the application, made available under the family name that the
// code asks for, whatever family the file itself declares.
class EmbeddedFont {
public:
    // The folder "fonts" beside the executable.
    static QString folder();

    // Loads `fileName` from that folder once per process and lets `family` resolve to it.
    // Returns the family the file declares for its own face (the most specific of the families
    // it declares), or an empty text when it cannot be loaded.
    static QString install(const QString& fileName, const QString& family);
};
