// SPDX-License-Identifier: GPL-3.0-or-later
// System errors in French; see system_text.h.
#include "common/system_text.h"

#include <cerrno>
#include <cstring>

namespace common {
namespace {

// Words an errno value for the user in two steps: a lookup gives the French phrase, and the public
// function appends what strerror says. The lookup answers null for a number it does not list, and
// the caller then falls back to a general French phrase, so an unlisted error still carries the
// system's text.
const char* FrenchOf(int error) {
  switch (error) {
    case ENOSPC: return "le disque est plein";
#ifdef EDQUOT
    case EDQUOT: return "le quota de disque est atteint";
#endif
    case EACCES:
    case EPERM: return "accès refusé";
    case EROFS: return "le disque n'accepte que la lecture";
    case ENOENT: return "fichier ou dossier introuvable";
    case ENOTDIR: return "un élément du chemin n'est pas un dossier";
    case EISDIR: return "c'est un dossier";
    case ENXIO: return "c'est une prise de communication (socket) ou un appareil absent, où l'on n'écrit pas";
    case ENODEV: return "c'est un périphérique de stockage, qui ne reçoit pas de fichier";
    case EEXIST: return "le fichier existe déjà";
    case EIO: return "le disque a rencontré une erreur de lecture ou d'écriture";
    case EFBIG: return "le fichier est trop gros";
    case ENAMETOOLONG: return "le nom est trop long";
    case ELOOP: return "trop de liens symboliques à suivre";
    case EPIPE: return "le programme qui lisait s'est arrêté";
    case ENOMEM: return "la mémoire manque";
    case EMFILE:
    case ENFILE: return "trop de fichiers sont ouverts";
    case EBUSY:
    case ETXTBSY: return "le fichier est occupé";
    // Worded for a read kept beneath one folder, where EXDEV reports an absolute path or a ".."
    // step, not for a move across devices.
    case EXDEV: return "le chemin sort du dossier permis";
    case EINVAL: return "le système refuse cette opération";
    default: return nullptr;
  }
}

}  // namespace

std::string FrenchReason(int error) {
  const char* french = FrenchOf(error);
  // Copied into a string at once, because a later strerror call may overwrite the text it
  // returned.
  const std::string system = std::strerror(error);
  if (french == nullptr) return "erreur du système (" + system + ")";
  return std::string(french) + " (" + system + ")";
}

}  // namespace common
