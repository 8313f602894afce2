#pragma once
// Groups the writes of one operation (a purchase, a win, a first run's seeding) into one commit, so
// a crash or a fault never leaves half of it in the store. While a group is open, writes go to
// memory only and reads see them; when the outermost one ends they reach the file together. If an
// exception leaves any scope of the group, every write of the whole group is undone, in memory too.
// A commit that cannot reach the disk keeps the group in memory, whole, and writes it with the
// next change, flush or close, as a single failed write would be.
namespace skipper {

class PreferenceTransaction {
public:
    PreferenceTransaction();
    ~PreferenceTransaction();
    PreferenceTransaction(const PreferenceTransaction&) = delete;
    PreferenceTransaction& operator=(const PreferenceTransaction&) = delete;

private:
    int exceptionsAtStart_;
};

}  // namespace skipper
