#pragma once
#include <QString>

namespace calvox::platform {

// One running copy per user: the first process to take the lock keeps it until it ends.
// The lock is an exclusive flock(2) on a file in the user's private runtime folder, so
// the system itself releases it when its holder ends, however it ends: what a lock file
// holds (empty, garbage, a dead process or another host's) never keeps a copy from
// starting, and of two copies started at the same moment exactly one wins. The file
// names its holder's process on its first line, for people; nothing reads it.
//
// The folder is $XDG_RUNTIME_DIR when that is a folder of this user that nobody else may
// write into; otherwise a folder of the user's own cache ($XDG_CACHE_HOME/calvox), never a
// name that another user could create first in a shared folder such as /tmp.
class InstanceLock {
 public:
  enum class Result {
    Acquired,       // this process holds the lock (or already did)
    HeldElsewhere,  // another live process of this user holds it
    Unusable,       // the lock cannot be taken at all; Error() says why
  };

  explicit InstanceLock(const QString& name);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Never waits.
  Result Acquire();
  QString FileName() const;
  QString Error() const;

 private:
  QString file_name_;
  QString error_;
  int fd_ = -1;
};

}  // namespace calvox::platform
