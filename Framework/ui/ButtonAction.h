#pragma once

// What a button's handler does once the button is activated.
enum class ButtonAction : int {
    None = 0,
    Stream = 1,    // open the streaming screen with p1 as the channel
    PostEvent = 4, // post event p1 with p2 as its parameter
    Callback = 5,  // call p1 with p2 as its data 50 ms later, through the timer table
};
