/*
 * Keeps the three registry hives in memory, loading each from "<root name>.reg" in the folder when
 * constructed and writing it back when asked. Every key and value call takes the registry lock and
 * looks the key up again by root and path. A call that really changed something bumps the hive's
 * change counter and tells the watch list. A write serializes the tree and captures the counter
 * under the hive's flush mutex and, briefly, the registry lock. It then replaces the file with
 * only the flush mutex held, and records flushedChanges afterwards. Flushes asked for inside a
 * turn on the turn's thread wait for the outermost EndTurn.
 */
#include "platform/RegistryStore.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "platform/AtomicFile.h"
#include "platform/RegistryHive.h"
#include "platform/Win32Error.h"

namespace mivo::platform {

namespace {

// Anything but a readable regular file gives nullopt, so a directory at the hive's name counts as
// unreadable rather than empty.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

// Takes `mutex`, waiting until `deadline` at most when there is one.
bool Take(std::timed_mutex& mutex, const std::optional<std::chrono::steady_clock::time_point>& deadline) {
  // With no deadline the wait is unbounded, which is what Flush and EndTurn use.
  if (!deadline) {
    mutex.lock();
    return true;
  }
  // False when the deadline passes first; Write then returns ERROR_BUSY.
  return mutex.try_lock_until(*deadline);
}

}  // namespace

RegistryStore::RegistryStore(std::filesystem::path folder, const Diagnostics& diagnostics)
    : folder_(std::move(folder)), diagnostics_(diagnostics) {
  for (RegistryRoot root : kRegistryRoots) Load(root);
}

void RegistryStore::Load(RegistryRoot root) {
  Hive& hive = HiveOf(root);
  // The path is set even when the file is absent, so the first write creates the file there.
  hive.file = folder_ / (std::string(RegistryRootName(root)) + ".reg");
  std::error_code error;
  // An absent file leaves an empty, writable hive. When existence cannot be determined, the read
  // below fails and the hive becomes unwritable.
  if (!std::filesystem::exists(hive.file, error) && !error) return;
  auto bytes = ReadWholeFile(hive.file);
  if (!bytes) {
    // An unwritable hive makes Write refuse, so a file whose contents were never seen is not
    // replaced.
    hive.writable = false;
    diagnostics_.Report("cannot read " + hive.file.string() + "; its changes will not be saved");
    return;
  }
  size_t problems = 0;
  // Forwards each reported line and counts it, so the number of parse problems is known without
  // ParseHive returning it.
  Diagnostics counting([this, &problems](std::string_view line) {
    ++problems;
    diagnostics_.Report(line);
  });
  hive.tree = ParseHive(*bytes, root, counting);
  // Read leniently, the hive would be written back without its bad lines at the first change: what
  // they held would be gone for good.
  if (problems > 0) hive.damaged = std::move(*bytes);
}

long RegistryStore::CreateKey(RegistryRoot root, KeyPath path, bool* created) {
  std::lock_guard lock(mutex_);
  Hive& hive = HiveOf(root);
  bool isNew = false;
  // Only the last key's newness counts; missing intermediate keys add no separate change, because
  // the counter only has to differ from flushedChanges. An empty path is the hive's root and is
  // never new.
  hive.tree.Create(path, &isNew);
  if (isNew) ++hive.changes;
  if (created) *created = isNew;
  return ERROR_SUCCESS;
}

long RegistryStore::OpenKey(RegistryRoot root, KeyPath path) const {
  std::lock_guard lock(mutex_);
  return HiveOf(root).tree.Find(path) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

long RegistryStore::DeleteKey(RegistryRoot root, KeyPath path) {
  // The hive's root cannot be deleted, and this also keeps path.size() - 1 from wrapping.
  if (path.empty()) return ERROR_ACCESS_DENIED;
  std::lock_guard lock(mutex_);
  Hive& hive = HiveOf(root);
  // The parent is looked up because removal goes through its child map.
  RegistryKeyNode* parent = hive.tree.Find(path.first(path.size() - 1));
  const RegistryKeyNode* key = parent ? parent->FindChild(path.back()) : nullptr;
  if (!key) return ERROR_FILE_NOT_FOUND;
  // Walking the whole subtree is skipped when nobody watches.
  if (!watches_.Empty()) {
    // A mutable copy, since ReportKeyDeleted pushes and pops child names on it.
    std::vector<std::u16string> walk(path.begin(), path.end());
    // Notifications go out before RemoveChild, while the key and its values still exist for
    // KeyDeleted to inspect.
    ReportKeyDeleted(root, walk, *key);
  }
  parent->RemoveChild(path.back());
  ++hive.changes;
  return ERROR_SUCCESS;
}

void RegistryStore::ReportKeyDeleted(RegistryRoot root, std::vector<std::u16string>& path,
                                     const RegistryKeyNode& key) const {
  // Reports the key before its subkeys; each level pops what it pushed, so `path` is back to the
  // caller's value on return.
  watches_.KeyDeleted(root, path, key);
  for (const RegistryKeyNode* child : key.Children()) {
    path.push_back(child->Name());
    ReportKeyDeleted(root, path, *child);
    path.pop_back();
  }
}

long RegistryStore::GetValue(RegistryRoot root, KeyPath path, std::u16string_view name, RegistryValue& value) const {
  std::lock_guard lock(mutex_);
  const RegistryKeyNode* key = HiveOf(root).tree.Find(path);
  if (!key) return ERROR_KEY_DELETED;
  const RegistryValue* found = key->FindValue(name);
  // A missing value in an existing key is ERROR_FILE_NOT_FOUND, distinct from a vanished key.
  if (!found) return ERROR_FILE_NOT_FOUND;
  // A copy, so the caller keeps no reference into the tree after the lock is released.
  value = *found;
  return ERROR_SUCCESS;
}

long RegistryStore::SetValue(RegistryRoot root, KeyPath path, std::u16string_view name, uint32_t type,
                             std::span<const uint8_t> data) {
  std::lock_guard lock(mutex_);
  Hive& hive = HiveOf(root);
  RegistryKeyNode* key = hive.tree.Find(path);
  if (!key) return ERROR_KEY_DELETED;
  // Storing identical type and bytes returns false: no change is counted and no watch wakes.
  if (key->SetValue(name, type, data)) {
    ++hive.changes;
    // The stored value is looked up again so watches see its new bytes.
    watches_.ValueChanged(root, path, name, key->FindValue(name));
  }
  return ERROR_SUCCESS;
}

long RegistryStore::DeleteValue(RegistryRoot root, KeyPath path, std::u16string_view name) {
  std::lock_guard lock(mutex_);
  Hive& hive = HiveOf(root);
  RegistryKeyNode* key = hive.tree.Find(path);
  if (!key) return ERROR_KEY_DELETED;
  if (!key->DeleteValue(name)) return ERROR_FILE_NOT_FOUND;
  ++hive.changes;
  watches_.ValueChanged(root, path, name, nullptr);
  return ERROR_SUCCESS;
}

long RegistryStore::SubKeyNames(RegistryRoot root, KeyPath path, std::vector<std::u16string>& names) const {
  std::lock_guard lock(mutex_);
  const RegistryKeyNode* key = HiveOf(root).tree.Find(path);
  if (!key) return ERROR_KEY_DELETED;
  // Cleared only once the key is found, so on failure the caller's vector is untouched.
  names.clear();
  for (const RegistryKeyNode* child : key->Children()) names.push_back(child->Name());
  return ERROR_SUCCESS;
}

long RegistryStore::Flush(RegistryRoot root) {
  {
    std::lock_guard lock(mutex_);
    // Only the thread that opened the turn is deferred; flushes from any other thread fall through
    // and write at once.
    if (turnDepth_ > 0 && turnThread_ == std::this_thread::get_id()) {
      HiveOf(root).flushAtTurnEnd = true;
      return ERROR_SUCCESS;
    }
  }
  // Released before Write, which takes the hive's flush mutex first and the registry lock after
  // it.
  return Write(root, false, std::nullopt);
}

void RegistryStore::BeginTurn() {
  std::lock_guard lock(mutex_);
  // Nested turns only deepen the count; the outermost one records the thread.
  if (turnDepth_++ == 0) turnThread_ = std::this_thread::get_id();
}

void RegistryStore::EndTurn() {
  std::vector<RegistryRoot> due;
  {
    std::lock_guard lock(mutex_);
    // An unmatched EndTurn does nothing, and inner ones only decrement.
    if (turnDepth_ == 0 || --turnDepth_ > 0) return;
    turnThread_ = {};
    for (RegistryRoot root : kRegistryRoots) {
      // The flag is cleared while collecting, so a later flush starts a fresh deferral.
      if (std::exchange(HiveOf(root).flushAtTurnEnd, false)) due.push_back(root);
    }
  }
  // A failed write is reported by Write itself; the caller's flush had already returned.
  for (RegistryRoot root : due) Write(root, false, std::nullopt);
}

long RegistryStore::WriteNow(RegistryRoot root, std::chrono::milliseconds patience) {
  return Write(root, true, patience);
}

long RegistryStore::Write(RegistryRoot root, bool evenUnchanged, std::optional<std::chrono::milliseconds> patience) {
  Hive& hive = HiveOf(root);
  std::optional<std::chrono::steady_clock::time_point> deadline;
  // One deadline covers both waits: 500 ms patience with 300 ms spent on the flush mutex leaves
  // 200 ms for the registry lock.
  if (patience) deadline = std::chrono::steady_clock::now() + *patience;
  if (!Take(hive.flushMutex, deadline)) return ERROR_BUSY;
  std::lock_guard flushing(hive.flushMutex, std::adopt_lock);
  std::string text;
  std::optional<std::string> damaged;
  uint64_t changes = 0;
  {
    if (!Take(mutex_, deadline)) return ERROR_BUSY;
    std::lock_guard lock(mutex_, std::adopt_lock);
    // Nothing changed since the last successful write: done, unless WriteNow forces it.
    if (hive.changes == hive.flushedChanges && !evenUnchanged) return ERROR_SUCCESS;
    if (!hive.writable) return ERROR_REGISTRY_IO_FAILED;
    text = WriteHive(hive.tree, root);
    // The count taken with the text becomes flushedChanges, so changes made during the file write
    // stay pending for the next flush.
    changes = hive.changes;
    damaged = hive.damaged;
  }
  // A damaged hive is overwritten only after its original bytes are kept; SetAside clears
  // `damaged`, so later writes skip this.
  if (damaged && !SetAside(root, *damaged)) return ERROR_REGISTRY_IO_FAILED;
  std::error_code ignored;
  std::filesystem::create_directories(folder_, ignored);
  if (!ReplaceFileAtomically(hive.file, text)) {
    diagnostics_.Report("cannot write " + hive.file.string());
    return ERROR_REGISTRY_IO_FAILED;
  }
  // Retaken only to publish flushedChanges; other registry calls were not blocked while the file
  // was written.
  std::lock_guard lock(mutex_);
  hive.flushedChanges = changes;
  return ERROR_SUCCESS;
}

bool RegistryStore::SetAside(RegistryRoot root, const std::string& damaged) {
  Hive& hive = HiveOf(root);
  std::filesystem::path copy = hive.file;
  copy += ".bad";
  if (!ReplaceFileAtomically(copy, damaged)) {
    diagnostics_.Notice("cannot keep the damaged " + hive.file.string() + " as " + copy.string() +
                        "; it is not rewritten, so its changes are not saved");
    return false;
  }
  diagnostics_.Notice(hive.file.string() + " had lines that could not be read; kept it as " + copy.string() +
                      " before writing it anew");
  std::lock_guard lock(mutex_);
  // Cleared only after the copy exists, so a failed copy is tried again at the next write.
  hive.damaged.reset();
  return true;
}

void RegistryStore::FlushChanged() {
  // Unchanged hives return at once inside Write; the results are discarded.
  for (RegistryRoot root : kRegistryRoots) Flush(root);
}

uint64_t RegistryStore::AddWatch(RegistryWatch watch) {
  std::lock_guard lock(mutex_);
  return watches_.Add(std::move(watch));
}

void RegistryStore::RemoveWatch(uint64_t id) {
  std::lock_guard lock(mutex_);
  // Posts happen under the same lock, so none for this watch can be in progress once this returns.
  watches_.Remove(id);
}

}  // namespace mivo::platform
