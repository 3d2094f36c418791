// SPDX-License-Identifier: GPL-3.0-or-later
// The photo of the sheet in the form: its bytes and its 315 x 290 preview.
#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "ui/image_ids.h"
#include "ui/main_window_ids.h"
#include "ui/sheet_database.h"
#include "ui/sheet_form.h"
#include "toolkit/controls.h"
#include "toolkit/dialogs.h"
#include "toolkit/drawing.h"
#include "toolkit/events.h"
#include "toolkit/files.h"
#include "toolkit/images.h"

namespace ui {
namespace {

constexpr const char* kRequesterTitle = "Choisissez une image à charger";
constexpr const char* kPatterns = "Fichiers Images|*.png;*.bmp;*.jpg;*.jpeg|Tous les fichiers (*.*)|*.*";
constexpr const char* kRemoveItem = "Retirer la photo";
constexpr const char* kAskRemoveTitle = "Orvenne";
constexpr const char* kAskRemove = "Voulez-vous vraiment retirer la photo de la fiche ?";
constexpr const char* kWindowTitle = "Photo";

// "1000000000" -> "1 000 000 000".
std::string GroupDigits(std::int64_t value) {
  std::string digits = std::to_string(value);
  for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<std::size_t>(i), " ");
  return digits;
}

void RefuseOversize(std::int64_t size, std::int64_t limit) {
  tk::MessageRequester("Information:",
                       "Cette image est trop volumineuse pour la base de données : elle fait " + GroupDigits(size) +
                           " octets, alors qu'une photo ne peut pas dépasser " + GroupDigits(limit) + " octets.",
                       tk::MessageOk);
}

// Decodes at the smallest scale that still covers the preview, then squeezes
// to exactly the preview's 315 x 290, in device pixels like the control that
// shows it. Returns the new image, or tk::Image{} when the bytes are no picture.
tk::Image MakePreview(const unsigned char* bytes, std::size_t size) {
  if (bytes == nullptr || size == 0) return tk::Image{};
  const int width = static_cast<int>(std::lround(tk::ScaledX(form::PreviewWidth)));
  const int height = static_cast<int>(std::lround(tk::ScaledY(form::PreviewHeight)));
  const tk::Image image = tk::CatchImage(tk::kFresh, bytes, size, width, height);
  if (!image) return tk::Image{};
  if (!tk::ResizeImage(image, width, height, true) || tk::ImageWidth(image) != width ||
      tk::ImageHeight(image) != height) {
    tk::FreeImage(image);
    return tk::Image{};
  }
  return image;
}

}  // namespace

// Shows image (tk::kNoImage: nothing) and releases the preview it replaces;
// the control lets go of the old one first.
void SheetPresenter::Display(tk::Image image) {
  tk::SetControlImage(form::ImagePhoto, image);
  if (previewImage_ && previewImage_ != image) tk::FreeImage(previewImage_);
  previewImage_ = image.id > 0 ? image : tk::Image{};
}

std::int64_t SheetPresenter::PhotoSizeLimit() const { return store_.PhotoSizeLimit(); }

void SheetPresenter::ClearPhoto() {
  std::vector<unsigned char>().swap(photo_);
  ++photoRevision_;
}

void SheetPresenter::ShowPhoto(const unsigned char* bytes, std::size_t size) {
  const tk::Image image = MakePreview(bytes, size);
  if (image) Display(image);
}

void SheetPresenter::SetLoadedPhoto(std::vector<unsigned char>&& bytes) {
  photo_ = std::move(bytes);
  ++photoRevision_;
  ShowPhoto(photo_.data(), photo_.size());
}

void SheetPresenter::ShowNoPhoto() {
  Display(tk::kNoImage);
  ClearPhoto();
}

void SheetPresenter::LoadPhoto() {
  const std::string path = tk::OpenFileRequester(kRequesterTitle, "", kPatterns, 0);
  if (path.empty()) return;
  // Refused before a byte is read: such a file could never be saved, and
  // reading it could exhaust memory.
  const std::int64_t size = tk::FileSize(path);
  if (size < 0) return;
  const std::int64_t limit = PhotoSizeLimit();
  if (size > limit) {
    RefuseOversize(size, limit);
    return;
  }
  std::vector<unsigned char> bytes;
  try {
    if (!tk::ReadWholeFile(path, bytes)) return;
  } catch (const std::bad_alloc&) {
    return;
  }
  if (static_cast<std::int64_t>(bytes.size()) > limit) {  // it grew since it was measured
    RefuseOversize(static_cast<std::int64_t>(bytes.size()), limit);
    return;
  }
  // The preview and the bytes change together or not at all.
  const tk::Image image = MakePreview(bytes.data(), bytes.size());
  if (!image) return;
  Display(image);
  photo_ = std::move(bytes);
  ++photoRevision_;
}

void SheetPresenter::RestorePhoto(std::vector<unsigned char>&& bytes) { SetLoadedPhoto(std::move(bytes)); }

void SheetPresenter::PreviewClicked(int type) {
  if (type == tk::TypeRightClick) OfferPhotoRemoval();
  else if (type == tk::TypeLeftDoubleClick) OpenPhotoWindow();
}

// Only the form changes: the stored sheet loses its photo at the next update,
// and until then the photo is an unsaved edit like any other. The preview
// shows the placeholder, as for a new sheet that has no photo yet.
void SheetPresenter::OfferPhotoRemoval() {
  if (photo_.empty()) return;
  if (tk::PopupMenu({kRemoveItem}) != 0) return;
  // No is the default: Return alone must not take the photo away.
  if (tk::MessageRequester(kAskRemoveTitle, kAskRemove, tk::MessageYesNo | tk::MessageDefaultNo) != tk::AnswerYes)
    return;
  RemovePhoto();
}

void SheetPresenter::RemovePhoto() {
  tk::SetControlImage(form::ImagePhoto, form::ImgNoPhoto);
  if (previewImage_) tk::FreeImage(previewImage_);
  previewImage_ = tk::Image{};
  ClearPhoto();
  // It showed what is no longer the sheet's photo.
  photoWindow_.Close();
}

void SheetPresenter::OpenPhotoWindow() {
  if (photo_.empty()) return;
  const std::string name = tk::ControlText(form::FieldName);
  const std::string title = name.empty() ? std::string(kWindowTitle) : std::string(kWindowTitle) + " — " + name;
  photoWindow_.Show(title, photo_.data(), photo_.size());
}

}  // namespace ui
