// In-memory settings store: for tests and for runs that must leave no file behind (--memory-store).
#pragma once

#include <map>
#include <string>

#include "platform/engine/Store.h"

namespace ah {

class MemoryStore : public Store {
  public:
    int GetInt(const std::string& key, int fallback) override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) override;
    std::map<std::string, int> All() override { return values_; }

  private:
    std::map<std::string, int> values_;
};

}  // namespace ah
