#ifndef CRCSMTH_HOST_DEVICE_ERRORS_H_
#define CRCSMTH_HOST_DEVICE_ERRORS_H_

// The message texts of the device errors, as DOS words them. Each host maps
// its own error codes onto these.
namespace crcsmth::device_error {

inline constexpr char kPermissionDenied[] = "Permission denied";
inline constexpr char kUnavailable[] = "Device unavailable";
inline constexpr char kDiskNotReady[] = "Disk not ready";
inline constexpr char kTimeout[] = "Device timeout";
inline constexpr char kMediaError[] = "Disk-media error";
inline constexpr char kOutOfPaper[] = "Out of paper";
inline constexpr char kFault[] = "Device fault";
inline constexpr char kOther[] = "Device I/O error";

}  // namespace crcsmth::device_error

#endif  // CRCSMTH_HOST_DEVICE_ERRORS_H_
