#include "library/LibraryScan.h"

#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/DebugLog.h"
#include "library/FileTypes.h"
#include "library/PathHelpers.h"
#include "library/SongOrder.h"
#include "platform/FolderIdentity.h"

namespace mivo {
namespace {

using platform::DeviceFileSystem;
using platform::FindData;

// One music or playlist file of an album folder, in the order the folder listed it.
struct AlbumEntry {
  bool isSong = false;
  std::u16string path;
};
using AlbumListing = std::vector<AlbumEntry>;

// Opens the enumeration of `folder`, logging its pattern under `logFormat`. A folder whose pattern
// does not fit the path limit gives a closed finder.
DeviceFileSystem::Finder EnumerateFolder(const DeviceFileSystem& files, std::u16string_view folder,
                                         std::u16string_view logFormat) {
  const std::optional<std::u16string> pattern = FolderPattern(folder);
  DebugLine(logFormat, pattern ? *pattern : PatternForLog(folder));
  if (!pattern) return {};
  return files.Find(*pattern);
}

void AddPlaylistFile(LibraryState& library, std::u16string path) {
  DebugLine(u"pf:%s", path);
  library.PlaylistFiles.push_back(std::move(path));
}

void CollectRootPlaylists(LibraryState& library, const DeviceFileSystem& files, std::u16string_view root) {
  DeviceFileSystem::Finder finder = EnumerateFolder(files, root, u"Search PF:%s");
  FindData entry;
  while (finder.Next(entry)) {
    if (!IsPlaylistEntry(entry)) continue;
    if (std::optional<std::u16string> path = ChildPath(root, entry.name)) AddPlaylistFile(library, std::move(*path));
  }
}

// The depth-first walk for album folders. When `listings` is given, it also keeps each album's music
// and playlist files as the walk meets them (listings[i] belongs to the i-th folder it appends), so
// that the songs need not be enumerated a second time.
//
// A folder can be reached more than once through links, and a link can lead back to a folder above
// it. Every folder is listed once, under its own path: the walk first goes through the folders
// themselves and leaves the links for later; then it follows the links it met, in album order, and
// the links met behind them, round by round. A link to a folder that the walk has entered already
// leads nowhere new, whether it is a loop or another way to that folder.
class AlbumFolderWalk {
 public:
  AlbumFolderWalk(LibraryState& library, const DeviceFileSystem& files, std::vector<AlbumListing>* listings)
      : library_(library), files_(files), listings_(listings) {}

  size_t Walk(std::u16string_view root) {
    size_t count = Enter(root);
    while (!links_.empty()) {
      std::vector<std::u16string> round = std::move(links_);
      links_.clear();
      SortByText(round, [](const std::u16string& path) -> std::u16string_view { return path; });
      for (const std::u16string& link : round) {
        DebugLine(u"s:%s", link);
        count += Enter(link);
      }
    }
    return count;
  }

 private:
  size_t Enter(std::u16string_view folder) {
    if (!FirstVisit(folder)) return 0;
    DeviceFileSystem::Finder finder = EnumerateFolder(files_, folder, u"ds:%s");
    size_t count = 0;
    std::optional<size_t> album;
    AlbumListing listing;
    FindData entry;
    while (finder.Next(entry)) {
      const bool music = IsMusicEntry(entry);
      const bool playlist = IsPlaylistEntry(entry);
      const bool subfolder = entry.IsDirectory() && !entry.IsHidden();
      if (!music && !playlist && !subfolder) continue;
      // An entry whose path would not fit the limit could never be opened: it does not count.
      std::optional<std::u16string> path = ChildPath(folder, entry.name);
      if (!path) continue;
      if (subfolder && entry.IsLink()) {
        links_.push_back(std::move(*path));
      } else if (subfolder) {
        DebugLine(u"s:%s", *path);
        count += Enter(*path);
      } else {
        if (!album && music) {
          album = AddAlbum(folder);
          ++count;
        }
        if (listings_ != nullptr) listing.push_back(AlbumEntry{.isSong = music, .path = std::move(*path)});
      }
    }
    if (listings_ != nullptr && album) (*listings_)[*album] = std::move(listing);
    return count;
  }

  // False for a folder the walk has entered already, under this path or another.
  bool FirstVisit(std::u16string_view folder) {
    const std::optional<platform::FolderIdentity> identity = platform::IdentifyFolder(files_, folder);
    return !identity || visited_.insert(*identity).second;
  }

  size_t AddAlbum(std::u16string_view folder) {
    library_.AlbumFolders.push_back(RowEntry{.text = std::u16string(folder)});
    DebugLine(u"sf:%s", folder);
    if (listings_ != nullptr) listings_->emplace_back();
    return library_.AlbumFolders.size() - 1;
  }

  LibraryState& library_;
  const DeviceFileSystem& files_;
  std::vector<AlbumListing>* listings_;
  std::set<platform::FolderIdentity> visited_;
  std::vector<std::u16string> links_;  // folder links met and not yet followed
};

// Puts AlbumFolders in album order and the listings with them.
void SortAlbums(LibraryState& library, std::vector<AlbumListing>& listings) {
  std::vector<size_t> order(library.AlbumFolders.size());
  std::iota(order.begin(), order.end(), size_t{0});
  SortByText(order, [&library](size_t i) -> std::u16string_view { return library.AlbumFolders[i].text; });
  std::vector<RowEntry> folders;
  std::vector<AlbumListing> sortedListings;
  folders.reserve(order.size());
  sortedListings.reserve(order.size());
  for (const size_t i : order) {
    folders.push_back(std::move(library.AlbumFolders[i]));
    sortedListings.push_back(std::move(listings[i]));
  }
  library.AlbumFolders = std::move(folders);
  listings = std::move(sortedListings);
}

// Appends the album's songs in song order and its playlist files; returns the number of songs.
size_t AddAlbumFiles(LibraryState& library, std::u16string_view folder, AlbumListing& listing,
                     std::vector<std::u16string>& songs) {
  const std::u16string pattern = FolderPattern(folder).value_or(u"*");
  DebugLine(u"search:%s", pattern);
  songs.clear();
  for (AlbumEntry& entry : listing) {
    if (entry.isSong) {
      DebugLine(u"mf:%s", entry.path);
      songs.push_back(std::move(entry.path));
    } else {
      AddPlaylistFile(library, std::move(entry.path));
    }
  }
  // Every song path starts with the same folder, so the names alone decide the order of the paths.
  const size_t nameStart = pattern.size() - 1;
  SortByText(songs, [nameStart](const std::u16string& path) { return std::u16string_view(path).substr(nameStart); });
  library.LibrarySongs.insert(library.LibrarySongs.end(), std::make_move_iterator(songs.begin()),
                              std::make_move_iterator(songs.end()));
  return songs.size();
}

}  // namespace

size_t SearchLibrary(LibraryState& library, const DeviceFileSystem& files, std::u16string_view root) {
  library.AlbumFolders.clear();
  library.PlaylistFiles.clear();
  CollectRootPlaylists(library, files, root);
  std::vector<AlbumListing> listings;
  AlbumFolderWalk(library, files, &listings).Walk(root);
  SortAlbums(library, listings);
  size_t songCount = 0;
  std::vector<std::u16string> songs;
  for (size_t i = 0; i < listings.size(); ++i) {
    songCount += AddAlbumFiles(library, library.AlbumFolders[i].text, listings[i], songs);
  }
  return songCount;
}

size_t ScanAlbumFolders(LibraryState& library, const DeviceFileSystem& files, std::u16string_view folder) {
  return AlbumFolderWalk(library, files, nullptr).Walk(folder);
}

}  // namespace mivo
