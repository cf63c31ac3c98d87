/*
 * Maps an errno value to a Russian sentence for the user. Some codes share one text (EACCES with
 * EPERM, EMFILE with ENFILE), and any code not listed falls through to a generic text with the
 * number and the C library's own message.
 */
#include "util/SystemError.h"

#include <cerrno>
#include <cstring>

namespace tvx {

QString systemErrorText(int error) {
  switch (error) {
    case ENOSPC: return QStringLiteral("диск заполнен, для записи не хватает места");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("исчерпана дисковая квота пользователя");
#endif
    case EACCES:
    case EPERM: return QStringLiteral("нет прав на запись или чтение");
    case ENOENT: return QStringLiteral("файл или папка не существует");
    case ENOTDIR: return QStringLiteral("часть пути не является папкой");
    case EISDIR: return QStringLiteral("на этом месте находится папка");
    case EROFS: return QStringLiteral("диск доступен только для чтения");
    case EEXIST: return QStringLiteral("файл уже существует");
    case EIO: return QStringLiteral("ошибка ввода-вывода диска");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя файла");
    case EMFILE:
    case ENFILE: return QStringLiteral("открыто слишком много файлов");
    case EXDEV: return QStringLiteral("файл нельзя перенести на другой диск");
    case EBUSY: return QStringLiteral("файл занят другой программой");
    case ENOMEM: return QStringLiteral("не хватает памяти");
    default: break;
  }
  // The system's message is decoded from the local 8-bit encoding before it is put into the text.
  return QStringLiteral("системная ошибка %1 (%2)").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
}

}  // namespace tvx
