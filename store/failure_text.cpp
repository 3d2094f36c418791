// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/failure_text.h"

namespace store {

std::string FailureText(const StoreStatus& status) {
  switch (status.error) {
    case StoreError::Busy:
      return std::string(kBusyExplanation) + "\n\n" + status.message;
    case StoreError::Full:
      return std::string(kFullExplanation) + "\n\n" + status.message;
    default:
      return status.message;
  }
}

std::string FailureLine(const StoreStatus& status) {
  switch (status.error) {
    case StoreError::Busy:
      return std::string(kBusyExplanation) + " (" + status.message + ")";
    case StoreError::Full:
      return "le disque est plein (" + status.message + ")";
    default:
      return status.message;
  }
}

}  // namespace store
