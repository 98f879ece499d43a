#pragma once
#include <QString>
#include <vector>

namespace calvox::platform {

// One running copy per user: the first process to take the lock keeps it until it ends.
// The lock is an exclusive flock(2) on a file in the user's private runtime folder, so
// the system itself releases it when its holder ends, however it ends: what a lock file
// holds (empty, garbage, a dead process or another host's) never keeps a copy from
// starting, and of two copies started at the same moment exactly one wins. The file
// names its holder's process on its first line, for people; nothing reads it.
//
// The lock is taken in a folder of the user's own cache ($XDG_CACHE_HOME/calvox), never
// under a name that another user could create first in a shared folder such as /tmp; and
// first in $XDG_RUNTIME_DIR too when that is a folder of this user that nobody else may
// write into. A copy that holds either keeps the next one out, whatever became of the
// runtime folder after it started.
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
  // The first place the lock is taken.
  QString FileName() const;
  QString Error() const;

 private:
  struct Place {
    QString file;
    bool runtime = false;
    int fd = -1;
  };
  Result Take(Place& place);
  void Release();

  std::vector<Place> places_;
  QString error_;
};

}  // namespace calvox::platform
