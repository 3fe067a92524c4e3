#pragma once

#include <QString>

// The one place a library is loaded into the running program by its full
// path: the modules beside the core and Wirebox's network part. The loader
// maps a library's parts from its file and only touches them afterwards; a
// file cut short would end the program with a bus error at that touch, so
// the file is read first and refused unless every part it declares lies
// within it, and then refused unless its bytes are the ones built: the
// build writes the SHA-256 of each module beside it (lib<name>.so.sha256,
// in sha256sum's form), as a module of the right shape with damaged code
// would be mapped and end the program when that code runs. The source has
// nothing of the program but Qt Core: Wirebox builds it into itself, as
// Pixgrab builds the writer.
namespace ModuleFile {

// The library's handle, its functions bound now; nullptr, with why in
// *error (naming the path), when the file is missing, damaged or refused
// by the loader. Nothing of a failed load is kept: the next call reads the
// file again.
void *open(const QString &path, QString *error);

// Why the file at path is no whole library for this machine, or not the
// one built; empty when the loader may map it.
QString damage(const QString &path);

// The function symbol of an open library; nullptr, with why in *error.
void *function(void *library, const char *symbol, const QString &path, QString *error);

// The folder of the library (or program) that holds the code at address.
QString folderOf(const void *address);

} // namespace ModuleFile
