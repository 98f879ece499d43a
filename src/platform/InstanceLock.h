#pragma once
#include <QString>
#include <memory>

class QLockFile;

namespace calvox::platform {

// One running copy per user: the first process to take the lock keeps it until it
// ends. The lock is a file in the user's runtime folder taken with an atomic create,
// so of two copies started at the same moment exactly one wins; a lock left by a
// process that died is recognised and taken over.
class InstanceLock {
 public:
  explicit InstanceLock(const QString& name);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when this process now holds the lock (or already did).
  bool Acquire();
  QString FileName() const;

 private:
  std::unique_ptr<QLockFile> lock_;
  QString file_name_;
};

}  // namespace calvox::platform
