#pragma once

// What selecting a list row does (carried out by the list's handler).
enum class ListBoxAction : int {
    Jump = 0,      // jump the guide to lineup p1, channel p2
    Callback = 1,  // call p1 with p2 as its data 50 ms later, when p1 is set
    PostEvent = 2, // post event p1 with p2 as its parameter, when p1 is set
    None = 3,      // the selection is not taken
};
