/*
 * Replaces libjpeg's fatal-error exit, which would otherwise end the process, with a jump that
 * first keeps the formatted message.
 */
#include "core/JpegErrorManager.h"

namespace {

void JumpOnFatalError(j_common_ptr info)
{
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

}

jpeg_error_mgr* InitJpegErrorManager(JpegErrorManager* manager)
{
    jpeg_error_mgr* standard = jpeg_std_error(&manager->standard);
    standard->error_exit = JumpOnFatalError;
    manager->message[0] = '\0';
    return standard;
}
