// TXlsBaseTemplateStore: supplies file bytes by name instead of the disk. The engine has no
// concrete store; a TBiffAdapter given one opens its files through it.
#pragma once

#include "xls/vavUExcelAdapter.h"

class TXlsBaseTemplateStore : public TComponent {
 public:
  explicit TXlsBaseTemplateStore(TComponent* AOwner) : TComponent(AOwner) {}
  virtual void StoredFileBytes(const String& FileName, ByteArray& Bytes) = 0;
  virtual bool IsUpToDate() = 0;
  virtual void Refresh() = 0;
};
