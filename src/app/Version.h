#pragma once

#include <QString>

// The version every program of the project reports with --version: the project's own, as the
// build gives it.
QString versionVertilo();
