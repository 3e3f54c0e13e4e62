/*
 * Turns a number or a file name into the desktop's icon as a PNG graphic, and reports the locale's
 * reading direction. IconOf resolves the source through QFileIconProvider, with the generic file
 * icon as the last fallback. SystemIcon renders that icon at exactly 16 or 32 pixels and encodes
 * it as PNG into a TPngImage.
 */
#include "classlib/SystemIcons.h"

#include <QApplication>
#include <QBuffer>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QLocale>
#include <QStyle>

#include "classlib/Picture.h"
#include "classlib/SysUtils.h"

namespace {

QIcon IconOf(const String& Source) {
  QFileIconProvider provider;
  int kind = 0;
  if (!Source.empty() && TryStrToInt(Source, kind)) {
    // Numbers outside the provider's icon types, Computer through File, get the File icon.
    const bool known = kind >= QAbstractFileIconProvider::Computer && kind <= QAbstractFileIconProvider::File;
    return provider.icon(known ? static_cast<QAbstractFileIconProvider::IconType>(kind) : QAbstractFileIconProvider::File);
  }
  const QFileInfo info(QString::fromStdString(Source));
  QIcon icon = info.exists() ? provider.icon(info) : QIcon();
  // A name that exists as no file is still looked up by name.
  if (icon.isNull() && !Source.empty()) icon = provider.icon(info);  // by the name's type
  if (icon.isNull()) icon = provider.icon(QAbstractFileIconProvider::File);
  return icon;
}

}  // namespace

std::unique_ptr<TGraphic> SystemIcon(const String& Source, bool Large) {
  const int side = Large ? 32 : 16;
  QImage image = IconOf(Source).pixmap(side, side).toImage();
  if (image.isNull()) {
    // No icon at all (no style to draw one): the room stays, transparent.
    image = QImage(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
  } else if (image.width() != side || image.height() != side) {
    image = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The PNG bytes pass through an in-memory buffer into LoadFromBytes.
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "png");
  auto icon = std::make_unique<TPngImage>();
  icon->LoadFromBytes(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
  return icon;
}

bool LocaleIsRightToLeft() { return QLocale().textDirection() == Qt::RightToLeft; }
