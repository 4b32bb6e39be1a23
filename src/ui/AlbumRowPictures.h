// The pictures and texts of the album lists' rows, as the list worker leaves them in each album
// folder: the title and artist in "mivo1.tag", the small cover in "mivo3.tag". A row reads each
// once it exists.
#pragma once

#include <string>
#include <string_view>

#include "platform/DeviceFileSystem.h"
#include "ui/ListView.h"

namespace mivo {

class AlbumRowPictures final : public RowPictures {
 public:
  explicit AlbumRowPictures(const platform::DeviceFileSystem& files) : files_(files) {}

  bool LoadRowPicture(std::u16string_view folder, Surface& picture) override;
  bool LoadRowTexts(std::u16string_view folder, std::u16string& title, std::u16string& artist) override;

 private:
  const platform::DeviceFileSystem& files_;
};

}  // namespace mivo
