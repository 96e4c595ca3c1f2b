#ifdef GL_ES
precision mediump float;
#endif

varying vec4 v_fragmentColor;
varying vec2 v_texCoord;

void main()
{
    // Premultiplied: the colour channels carry the alpha.
    float a = texture2D(u_texture0, v_texCoord).a;
    gl_FragColor = vec4(a, a, a, a);
}
