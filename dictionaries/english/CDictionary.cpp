/*
 * Serves fixed interface texts from one table, looked up by position, and keeps an address that
 * identifies the loaded library. Everything is prepared by static initialisers, which run in the
 * order they are written here: first the two inserted strings, then the table that copies them,
 * then the entry point that records the address. After that both lookups only read, so they need
 * no lock. Code that runs before these initialisers, or after the table is destroyed at unload,
 * must not ask for a text.
 */
#include "dictionaries/english/CDictionary.h"

#include <array>
#include <dlfcn.h>

namespace {

// Filled into the texts below; the service's customer-care short number and
// its maker's web site.
const std::string kCustomerCareShortNumber = "*5555";
// Both strings must stay above the table. Entries 15 and 20 copy the short number, and 78, 80 and
// 81 copy this one, while the table is being built; defined further down, they would be read
// before they were constructed. Entry 78, for example, ends up with "<kivotv.example>" on its
// second line. As the table holds finished copies, nothing is filled in at lookup time.
const std::string kMakerWebSite = "kivotv.example";

// Set to null before any initialiser with code runs, so an early reader gets null and not garbage.
// It is written once, by the entry point's constructor, and the texts don't depend on it.
const void* g_instance = nullptr;

} // namespace

// Built in number order when the library is loaded; read-only afterwards, so
// any thread may read it. The last entry closes the table and is never handed out.
const std::array<std::string, CDictionary::kTextCount + 1> dictionaryTexts = {
    /*   0 */ std::string("First"),
    /*   1 */ std::string("KivoTV"),
    /*   2 */ std::string("Done"),
    /*   3 */ std::string("Back"),
    /*   4 */ std::string("Exit"),
    /*   5 */ std::string("Options"),
    /*   6 */ std::string("Mute"),
    /*   7 */ std::string("Unmute"),
    /*   8 */ std::string("Help/Settings"),
    /*   9 */ std::string("softkey"),
    /*  10 */ std::string("Subscriptions"),
    /*  11 */ std::string("No description."),
    /*  12 */ std::string("Preview"),
    /*  13 */ std::string("Subscribe"),
    /*  14 */ std::string("Continue"),
    /*  15 */ std::string("Warning: THIS PRODUCT WILL USE A LARGE AMOUNT OF DATA AND YOU ARE RESPONSIBLE FOR ALL DATA "
              "CHARGES. Orvane strongly recommends an Orvane data bundle or an unlimited data plan in addition "
              "to the purchase. To confirm that you have an unlimited data plan, or to add one to your account "
              "today, call Orvane customer service at ")
        + kCustomerCareShortNumber
        + std::string(" now."),
    /*  16 */ std::string("Don't show this again."),
    /*  17 */ std::string("Error"),
    /*  18 */ std::string("Could not get the Web Purchase URL."),
    /*  19 */ std::string("Help"),
    /*  20 */ std::string("Help content. e.g.: We strongly recommend that you add an unlimited data bundle in addition to "
              "your purchase. If you do not have an unlimited data plan yet, please call customer service at ")
        + kCustomerCareShortNumber
        + std::string(" from your phone to add one, before you watch."),
    /*  21 */ std::string("About:"),
    /*  22 */ std::string("Develop Name"),
    /*  23 */ std::string("Application Name"),
    /*  24 */ std::string("Quarnel Radio Mobile"),
    /*  25 */ std::string("Version"),
    /*  26 */ std::string("X.X.X.XXXXX"),
    /*  27 */ std::string("EULA"),
    /*  28 */ std::string("Privacy Policy"),
    /*  29 */ std::string("TitlePortrait"),
    /*  30 */ std::string("HelpScreenPortait"),
    /*  31 */ std::string("AboutPortrait"),
    /*  32 */ std::string("DevnamePortrait"),
    /*  33 */ std::string("AppnamePortrait"),
    /*  34 */ std::string("RadioPortrait"),
    /*  35 */ std::string("VersionPortrait"),
    /*  36 */ std::string("VersionnoPortrait"),
    /*  37 */ std::string("EulaPortrait"),
    /*  38 */ std::string("PPPortrait"),
    /*  39 */ std::string("TitleLand"),
    /*  40 */ std::string("HelpScreenLand"),
    /*  41 */ std::string("AboutLand"),
    /*  42 */ std::string("KivoTVLand"),
    /*  43 */ std::string("DevnameLand"),
    /*  44 */ std::string("AppnameLand"),
    /*  45 */ std::string("RadioLand"),
    /*  46 */ std::string("VersionLand"),
    /*  47 */ std::string("VersionnoLand"),
    /*  48 */ std::string("EulaLand"),
    /*  49 */ std::string("PPLand"),
    /*  50 */ std::string("TitleSq"),
    /*  51 */ std::string("HelpScreenSq"),
    /*  52 */ std::string("AboutSq"),
    /*  53 */ std::string("KivoTVSq"),
    /*  54 */ std::string("DevnameSq"),
    /*  55 */ std::string("AppnameSq"),
    /*  56 */ std::string("RadioSq"),
    /*  57 */ std::string("VersionSq"),
    /*  58 */ std::string("VersionnoSq"),
    /*  59 */ std::string("EulaSq"),
    /*  60 */ std::string("PPSq"),
    /*  61 */ std::string("Back"),
    /*  62 */ std::string("Options"),
    /*  63 */ std::string("Send"),
    /*  64 */ std::string("Done"),
    /*  65 */ std::string("Guide"),
    /*  66 */ std::string("Mute"),
    /*  67 */ std::string("Exit"),
    /*  68 */ std::string("Subscriptions"),
    /*  69 */ std::string("My Premium Subscriptions"),
    /*  70 */ std::string("-Lifestyle Pack"),
    /*  71 */ std::string("-Sports Pack"),
    /*  72 */ std::string("Manage Subscriptions"),
    /*  73 */ std::string("Send to a Friend"),
    /*  74 */ std::string("Send your friend a free trial of KivoTV.  Enter your friend's 10-digit mobile number: [space "
              "for number (10 digits max)]"),
    /*  75 */ std::string("Standard text message rates will apply."),
    /*  76 */ std::string("End User License Agreement"),
    /*  77 */ std::string("END USER LICENSE AGREEMENT\nPlease read this End User License Agreement carefully before you "
              "install or use the KivoTV software on your own mobile phone. By installing, copying or "
              "otherwise using the software you agree to be bound by the terms of this agreement. If you do "
              "not agree to these terms, do not install or use the software, and remove it from your phone. "
              "Kivo Networks, Inc. grants you a personal, non-exclusive and non-transferable license to use "
              "the software on one mobile phone that you own or contr"),
    /*  78 */ std::string("For more info, contact us at\n <") + kMakerWebSite + ">",
    /*  79 */ std::string("Privacy Policy"),
    /*  80 */ std::string("Kivo Networks, Inc. respects your privacy. This Privacy Policy explains what information Kivo "
              "Networks collects when you use the KivoTV application and service, how we use it, and the "
              "choices you have. When you use the service, we receive your mobile phone number, the device and "
              "user identifiers of your phone, the channels you watch, and technical facts about your "
              "connection. We use this information to run and improve the service, to bill your subscriptions "
              "through your carrier, and to answer you. We do not sell your personal data. For details, visit ")
        + kMakerWebSite
        + std::string("."),
    /*  81 */ std::string("For more info, contact us at\n <") + kMakerWebSite + ">",
    /*  82 */ std::string("Subscriptions"),
    /*  83 */ std::string("    You will need to exit the application to complete your subscription."),
    /*  84 */ std::string("URL is NULL"),
    /*  85 */ std::string("Error"),
    /*  86 */ std::string("Open URL error"),
    /*  87 */ std::string("KivoTV"),
    /*  88 */ std::string("Help/Settings"),
    /*  89 */ std::string("Help"),
    /*  90 */ std::string("Settings"),
    /*  91 */ std::string("Subscriptions"),
    /*  92 */ std::string("EULA"),
    /*  93 */ std::string("About"),
    /*  94 */ std::string("Privacy Policy"),
    /*  95 */ std::string("Send to a Friend"),
    /*  96 */ std::string("Now Playing"),
    /*  97 */ std::string("Get Wallpaper"),
    /*  98 */ std::string("Get Ringtone"),
    /*  99 */ std::string("No Thanks"),
    /* 100 */ std::string("Application Initialization"),
    /* 101 */ std::string("Send me SMS Media Alerts!"),
    /* 102 */ std::string("Read Privacy Policy"),
    /* 103 */ std::string("Play Welcome Movie"),
    /* 104 */ std::string("Press Any Key to Return"),
    /* 105 */ std::string("Mute Enabled"),
    /* 106 */ std::string("Press * to see larger album art"),
    /* 107 */ std::string("Merchandise"),
    /* 108 */ std::string("Click OK to continue watching TV!"),
    /* 109 */ std::string("Warning"),
    /* 110 */ std::string("Roam Warning"),
    /* 111 */ std::string("You are currently roaming off the Orvane mobile network.  This service is not available while "
              "roaming.  Please try again later."),
    /* 112 */ std::string("Select"),
    /* 113 */ std::string("Buy"),
    /* 114 */ std::string("Cancel"),
    /* 115 */ std::string("Accept"),
    /* 116 */ std::string("Privacy Policy"),
    /* 117 */ std::string("EULA"),
    /* 118 */ std::string(),
};

namespace {

// The library's entry point: keeps the library's own handle (its load address).
struct DictionaryEntryPoint {
    // Runs while the library is being loaded and asks the dynamic linker which loaded object
    // contains one of this library's own functions. The base address of that object becomes the
    // handle. If the lookup fails, or succeeds without a base, the address of the text table is
    // used instead, so the handle is non-null once this has run, whichever way it went.
    DictionaryEntryPoint()
    {
        Dl_info info{};
        // The cast works because getInstance is static, which makes this a plain function pointer;
        // a pointer to a non-static member could not be converted this way. The function is only
        // used as an address here and is not called.
        const auto* self = reinterpret_cast<const void*>(&CDictionary::getInstance);
        if (dladdr(self, &info) != 0 && info.dli_fbase)
            g_instance = info.dli_fbase;
        else
            g_instance = &dictionaryTexts;
    }
};
// Its constructor is the whole purpose of this object. Being defined after the table, it is
// initialised after it, so a non-null handle also means that the texts have been built.
const DictionaryEntryPoint entryPoint;

} // namespace

// The number is simply the position in the table, so inserting or removing a text in the middle
// renumbers all that follow. A new text goes just before the closing empty entry, with kTextCount
// raised by one: without the raise the array has too many initialisers and does not compile, while
// a raise without a text quietly adds an empty string at the end.
std::string CDictionary::getString(unsigned int id)
{
    // Stops at 118, although the array has an element there: 117 gives "EULA", while 118, the
    // closing entry, is refused like any larger number. As id is unsigned, a caller's -1 arrives
    // as the largest unsigned value and is caught by this same test. Without it, operator[] would
    // read past the array unchecked.
    if (id >= kTextCount)
        return std::string();
    // The caller owns the result and may change or keep it without touching the table. The same
    // word can stand under several numbers, as "Back" does under 3 and 61, so changing one entry
    // leaves its twins as they were.
    return dictionaryTexts[id];
}

// Use the result only to tell the library apart or to test that it has been initialised. It is a
// plain address, and after a failed lookup it is the table's and not the load address; it is not a
// handle from dlopen, so dlsym and dlclose can't take it.
const void* CDictionary::getInstance()
{
    // No lock is needed, as the only write happens during loading.
    return g_instance;
}
