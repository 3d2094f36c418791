// What sheet loading needs of the photo attachment besides store.h.
#pragma once
#include <cstdint>
#include <vector>

namespace store {

// The largest photo the database holds in one value: the connection's length
// limit, or the engine's default while no connection is open.
std::int64_t PhotoSizeLimit();
// Makes the bytes read from a sheet the current photo and shows them.
void SetLoadedPhoto(std::vector<unsigned char>&& bytes);
// A sheet without photo: ImagePhoto shows nothing and CurrentPhoto is empty.
void ShowNoPhoto();

}  // namespace store
