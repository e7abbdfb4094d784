// VibrationState: the strength of the repeating vibration.
#pragma once

namespace suds::WombixSDK {

enum class VibrationState { Soft = 0, Medium = 1, Hard = 2 };

}  // namespace suds::WombixSDK
