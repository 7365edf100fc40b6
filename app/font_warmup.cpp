#include "app/font_warmup.h"

#ifdef HALVANE_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

FontWarmup::FontWarmup()
{
#ifdef HALVANE_HAVE_FONTCONFIG
    // fontconfig is thread-safe, and Qt takes the configuration that FcInit makes current.
    m_thread = std::jthread([] { FcInit(); });
#endif
}
