// What tells one file from every other file of the system, whatever path reaches it (another
// letter case, a symbolic link, a hard link): the volume it lies on and its index there.
#pragma once

struct LvFileIdentity {
  unsigned long long volume;  // a device on POSIX systems, a volume's serial number on Windows
  unsigned long long index;   // an inode on POSIX systems, the file index on Windows

  bool operator==(const LvFileIdentity& other) const { return volume == other.volume && index == other.index; }
  bool operator!=(const LvFileIdentity& other) const { return !(*this == other); }
  bool operator<(const LvFileIdentity& other) const {
    return volume != other.volume ? volume < other.volume : index < other.index;
  }
};
