#include "font_configuration_warm_up.h"

#ifdef TRESMOLVADIN_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

FontConfigurationWarmUp::FontConfigurationWarmUp()
{
#ifdef TRESMOLVADIN_FONTCONFIG
    // Qt's own FcInit() later finds the configuration current and returns.
    thread_ = std::thread([] { FcInit(); });
#endif
}

FontConfigurationWarmUp::~FontConfigurationWarmUp()
{
    Wait();
}

void FontConfigurationWarmUp::Wait()
{
    if (thread_.joinable())
        thread_.join();
}
