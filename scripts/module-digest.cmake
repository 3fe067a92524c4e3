# Writes the SHA-256 of a module beside it, in sha256sum's form, as the
# program's loader checks it before the module is loaded:
#   cmake -DMODULE=<path> -P module-digest.cmake
file(SHA256 "${MODULE}" digest)
get_filename_component(name "${MODULE}" NAME)
file(WRITE "${MODULE}.sha256" "${digest}  ${name}\n")
