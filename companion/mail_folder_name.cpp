// The netmail folder's name as the file system holds it.
#include "companion/mail_folder_name.h"

#include "companion/full_path.h"
#include "companion/name_on_disk.h"

std::string MailFolderOnDisk(const std::string& mailPath) {
  if (mailPath.empty()) return mailPath;
  // The look-up takes the folder without the character that ends it; it is put back after.
  std::string folder = mailPath;
  while (folder.size() > 1 && EndsFolder(folder.back())) folder.pop_back();
  std::string found = NameOnDisk(folder);
  if (found == folder) return mailPath;
  return found + mailPath.substr(folder.size());
}
