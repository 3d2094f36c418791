// SPDX-License-Identifier: GPL-3.0-or-later
// A photo an OAL log names, opened below the log's folder only: no symbolic
// link anywhere on the way, no way out, a regular file that the picture
// decoders take for PNG, JPEG, JPEG 2000 or BMP. Otherwise a French reason.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace exchange {

// name as the log gives it ("m31.jpg", "photos/m31.jpg"); limit in bytes.
// False with why ("lien symbolique refusé", ...) and bytes left empty.
bool ReadLoggedPhoto(const std::string& logFolder, const std::string& name, std::int64_t limit,
                     std::vector<unsigned char>& bytes, std::string& why);

}  // namespace exchange
