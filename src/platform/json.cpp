#include "platform/json.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace caldrix::platform {
namespace {

JsonValue Convert(const QJsonValue& value) {
  JsonValue out;
  switch (value.type()) {
    case QJsonValue::Bool:
      out.kind = JsonValue::Kind::kBool;
      out.boolean = value.toBool();
      break;
    case QJsonValue::Double:
      out.kind = JsonValue::Kind::kNumber;
      out.number = value.toDouble();
      break;
    case QJsonValue::String:
      out.kind = JsonValue::Kind::kString;
      out.text = value.toString().toStdString();
      break;
    case QJsonValue::Array: {
      out.kind = JsonValue::Kind::kArray;
      const QJsonArray array = value.toArray();
      for (const QJsonValue& item : array) out.items.push_back(Convert(item));
      break;
    }
    case QJsonValue::Object: {
      out.kind = JsonValue::Kind::kObject;
      const QJsonObject object = value.toObject();
      for (auto it = object.begin(); it != object.end(); ++it) {
        out.memberNames.push_back(it.key().toStdString());
        out.memberValues.push_back(Convert(it.value()));
      }
      break;
    }
    default:
      break;
  }
  return out;
}

}  // namespace

const JsonValue* JsonValue::Find(std::string_view name) const {
  if (kind != Kind::kObject) return nullptr;
  for (size_t i = 0; i < memberNames.size(); ++i)
    if (memberNames[i] == name) return &memberValues[i];
  return nullptr;
}

bool ParseJson(std::string_view text, JsonValue& out) {
  out = JsonValue();
  QJsonParseError error{};
  const QJsonDocument document =
      QJsonDocument::fromJson(QByteArray(text.data(), static_cast<qsizetype>(text.size())), &error);
  if (error.error != QJsonParseError::NoError || document.isNull()) return false;
  out = document.isArray() ? Convert(QJsonValue(document.array()))
                           : Convert(QJsonValue(document.object()));
  return true;
}

}  // namespace caldrix::platform
