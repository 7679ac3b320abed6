// Run-time errors: what the classic run-time reported as "Illegal function call" and the
// like. They are thrown as exceptions; the console's error trap hands them to a program's
// handler while it is on, and otherwise the host reports them and ends the program.
#pragma once

#include <stdexcept>
#include <string>

namespace console {

// Classic error numbers, kept because a trap handler may look at them.
enum class ErrorCode : int {
  illegal_function_call = 5,
  overflow = 6,
  out_of_memory = 7,
  subscript_out_of_range = 9,
  type_mismatch = 13,
  device_io_error = 57,
  bad_file_number = 52,
  file_not_found = 53,
  bad_file_mode = 54,
  file_already_open = 55,
  input_past_end = 62,
  bad_record_number = 63,
  bad_file_name = 64,
  disk_full = 61,
  path_file_access_error = 75,
};

class RuntimeError : public std::runtime_error {
 public:
  RuntimeError(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
  ErrorCode code() const { return code_; }

 private:
  ErrorCode code_;
};

// "Illegal function call: " and what was wrong: an argument a statement does not take.
inline RuntimeError illegal_function_call(const std::string& what) {
  return RuntimeError(ErrorCode::illegal_function_call, "Illegal function call: " + what);
}

}  // namespace console
